// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program played from outside by the press actions a screen reader
// offers, over the AT-SPI accessibility bus of a live D-Bus session, where
// the test with Orca plays by keys. Run under xvfb-run and dbus-run-session;
// the program's path is the first argument.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace kavelin {
namespace {

// Set by main before the test runs, since a test slot takes no arguments.
QString programPath;

// An accessible object on the bus: the connection that serves it and its path.
struct Reference {
  QString service;
  QDBusObjectPath path;
};

// Fields are read in the order they travel, a string and then an object path, D-Bus signature
// (so). The writing operator must keep the same order; registering the type with Qt D-Bus needs
// both.
const QDBusArgument& operator>>(const QDBusArgument& argument, Reference& reference) {
  argument.beginStructure();
  argument >> reference.service >> reference.path;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const Reference& reference) {
  argument.beginStructure();
  argument << reference.service << reference.path;
  argument.endStructure();
  return argument;
}

}  // namespace
}  // namespace kavelin

// The macro has to stand at global scope, which is why the namespaces close and reopen around it.
Q_DECLARE_METATYPE(kavelin::Reference)

namespace kavelin {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr int kStateShowing = 25;  // AT-SPI state numbers, in the first word
constexpr int kStateVisible = 30;

// Name and role are as they were when the tree was walked; the reference can be asked again for
// the present values.
struct Node {
  Reference reference;
  QString name;
  QString role;
};

class Reader {
 public:
  explicit Reader(const QDBusConnection& bus) : bus_(bus) {}

  QDBusMessage Call(const Reference& at, const char* interface, const char* method,
                    const QVariantList& arguments = {}) const {
    QDBusMessage message =
        QDBusMessage::createMethodCall(at.service, at.path.path(), interface, method);
    message.setArguments(arguments);
    // Waits up to 5000 ms without running an event loop. A failure or timeout comes back as an
    // error message, which the callers have to tell from a reply.
    return bus_.call(message, QDBus::Block, 5000);
  }
  QList<Reference> Children(const Reference& at) const {
    const QDBusMessage reply = Call(at, kAccessible, "GetChildren");
    // An error reply can carry its text as an argument, so the type is checked before the cast. An
    // object that cannot answer counts as childless, which lets a caller that polls simply try
    // again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return qdbus_cast<QList<Reference>>(reply.arguments().first());
  }
  QString Name(const Reference& at) const {
    const QDBusMessage reply =
        Call(at, "org.freedesktop.DBus.Properties", "Get", {QString(kAccessible), QString("Name")});
    if (reply.arguments().isEmpty()) return {};
    // Properties.Get wraps its value in a D-Bus variant, so it is unwrapped before it is turned
    // into text.
    return qdbus_cast<QDBusVariant>(reply.arguments().first()).variant().toString();
  }
  QString Role(const Reference& at) const {
    const QDBusMessage reply = Call(at, kAccessible, "GetRoleName");
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
  }
  quint32 States(const Reference& at) const {
    const QDBusMessage reply = Call(at, kAccessible, "GetState");
    if (reply.arguments().isEmpty()) return 0;
    const QList<quint32> words = qdbus_cast<QList<quint32>>(reply.arguments().first());
    // States come as a list of 32-bit words, and the first covers states 0 to 31, enough for the
    // two used here. An empty list gives 0.
    return words.value(0);
  }
  // Presses the object's first action, index 0. True means that the object accepted the press, not
  // that its effect can be seen yet, so the test polls for a result that may come later.
  bool Press(const Reference& at) const {
    const QDBusMessage reply = Call(at, "org.a11y.atspi.Action", "DoAction", {0});
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
  }

  // Every object below `root`, depth first.
  QList<Node> Tree(const Reference& root) const {
    QList<Node> nodes;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const Reference&, int)> walk = [&](const Reference& at, int depth) {
      nodes.append({at, Name(at), Role(at)});
      // Bounds the walk should the tree loop back on itself. The node is added before the check,
      // so objects at depth 13 are still listed but their children are not.
      if (depth > 12) return;
      for (const Reference& child : Children(at)) walk(child, depth + 1);
    };
    walk(root, 0);
    return nodes;
  }

 private:
  QDBusConnection bus_;
};

// Takes the first exact match in depth-first order and returns a copy, which stays valid when the
// caller replaces its tree.
std::optional<Node> Find(const QList<Node>& nodes, const QString& name) {
  for (const Node& node : nodes) {
    if (node.name == name) return node;
  }
  return std::nullopt;
}

}  // namespace

class AtspiTest : public QObject {
  Q_OBJECT

 private slots:
  void readAndPlayedOverTheBus();
};

void AtspiTest::readAndPlayedOverTheBus() {
  // Both types must be registered before the first reply is cast to a list of references.
  qDBusRegisterMetaType<Reference>();
  qDBusRegisterMetaType<QList<Reference>>();
  QDBusConnection session = QDBusConnection::sessionBus();
  QVERIFY2(session.isConnected(), "no D-Bus session: run under dbus-run-session");
  // Accessibility traffic runs on a bus of its own, whose address is asked for on the session bus.
  const QDBusMessage address = session.call(QDBusMessage::createMethodCall(
      "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
  QVERIFY2(address.type() == QDBusMessage::ReplyMessage, qPrintable(address.errorMessage()));
  const QDBusConnection bus =
      QDBusConnection::connectToBus(address.arguments().first().toString(), "a11y");
  QVERIFY2(bus.isConnected(), "cannot reach the accessibility bus");
  const Reader reader(bus);

  QProcess game;
  game.setProcessChannelMode(QProcess::ForwardedChannels);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Makes Qt start its accessibility bridge even when the session reports no assistive technology.
  environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  game.setProcessEnvironment(environment);
  game.start(programPath, {});
  // A failed QVERIFY returns from the slot at once, so the guard ends the game on every such path.
  // After a normal close it finds the process gone and does nothing.
  const auto stop = qScopeGuard([&game] {
    if (game.state() == QProcess::NotRunning) return;
    game.kill();
    game.waitForFinished(5000);
  });
  QVERIFY(game.waitForStarted(5000));

  // The desktop's registry lists the program once it has registered.
  const Reference desktop{"org.a11y.atspi.Registry",
                          QDBusObjectPath("/org/a11y/atspi/accessible/root")};
  std::optional<Reference> application;
  QList<Node> tree;
  // Waits for the board and not just for the program, which may register before its window can be
  // read. There are up to 100 rounds of 100 ms, plus the time the calls take.
  for (int i = 0; i < 100 && !Find(tree, "盤"); ++i) {
    QTest::qWait(100);
    for (const Reference& app : reader.Children(desktop)) {
      if (reader.Name(app) == "kavelin") application = app;
    }
    if (application) tree = reader.Tree(*application);
  }
  QVERIFY2(application.has_value(), "the program never appeared on the accessibility bus");

  // The board's 27 squares by place and what stands there, in place of the
  // pictures; the status controls by their text, and the buttons.
  for (const QString& name : {"盤", "３七 歩", "１九 歩", "２一 と", "３三 と", "３六 空き",
                              "レベル　１", "新規対局", "閉じる(C)"}) {
    QVERIFY2(Find(tree, name), qPrintable(name));
  }
  QCOMPARE(Find(tree, "３七 歩")->role, QString("cell"));
  QCOMPARE(Find(tree, "３六 空き")->role, QString("cell"));
  QCOMPARE(
      std::count_if(tree.begin(), tree.end(), [](const Node& node) { return node.role == "cell"; }),
      27);
  QVERIFY(!Find(tree, "img173"));
  // Bits 25 and 30 make the mask 0x42000000. Both must be set, and other states are ignored.
  const quint32 onShow = (1u << kStateShowing) | (1u << kStateVisible);
  QCOMPARE(reader.States(Find(tree, "３六 空き")->reference) & onShow, onShow);

  // Played from outside: 新規対局, then the square ３七, whose piece steps
  // to ３六; the same two squares now read the other way round.
  const Reference square37 = Find(tree, "３七 歩")->reference;
  const Reference square36 = Find(tree, "３六 空き")->reference;
  QVERIFY(reader.Press(Find(tree, "新規対局")->reference));
  for (int i = 0; i < 50 && !Find(tree, "あなたの番です"); ++i) {
    QTest::qWait(100);
    tree = reader.Tree(*application);
  }
  QVERIFY2(Find(tree, "あなたの番です"), "the new game did not start");
  QVERIFY(reader.Press(square37));
  QTRY_COMPARE_WITH_TIMEOUT(reader.Name(square36), QString("３六 歩"), 5000);
  QCOMPARE(reader.Name(square37), QString("３七 空き"));

  QVERIFY(reader.Press(Find(tree, "閉じる(C)")->reference));
  // The close button has to end the process by itself, with exit code 0, before the guard would
  // kill it.
  QVERIFY(game.waitForFinished(5000));
  QCOMPARE(game.exitCode(), 0);
}

}  // namespace kavelin

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) {
    qCritical("usage: kavelin_atspi_tests PROGRAM [test options]");
    return 2;
  }
  kavelin::programPath = QString::fromLocal8Bit(argv[1]);
  // Drops the program's path from what Qt Test parses: {tests, PROGRAM, -v2} becomes {tests,
  // tests, -v2}, and qExec gets the last two. The path was copied into a QString first, so
  // overwriting the slot does not lose it.
  argv[1] = argv[0];
  kavelin::AtspiTest test;
  return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "atspi_test.moc"
