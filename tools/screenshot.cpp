// kavelin-screenshot DIR: the window in each state a player meets, saved as
// PNG files in DIR: start, your-turn, pass (the pass box open over the
// board), computer-passed, won, lost and about. Run it on a real display
// (`make screenshot` starts one under xvfb-run).

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "ui/about.h"
#include "ui/board_cursor.h"
#include "ui/main.h"

namespace kavelin {
namespace {

// Plays the listed cell codes, one per computer turn.
class ScriptedComputer final : public ComputerPlayer {
 public:
  explicit ScriptedComputer(std::vector<int> codes) : codes_(std::move(codes)) {}
  void ChooseComMove(GameCore& core) override {
    if (next_ < codes_.size()) core.ComMove(codes_[next_++]);
  }

 private:
  std::vector<int> codes_;
  std::size_t next_ = 0;
};

// The counters of a position given as the rows each side's pieces stand on,
// front piece first, per column 1..3.
// The human is to move.
void SetPosition(TForm1& form, const int human[9], const int computer[9]) {
  GameState position;
  for (int k = 1; k <= kPieces; ++k) {
    const int order = OrderOfPiece(k);
    position.HumanSteps[k] = StartRow(kHuman, order) - human[k - 1];
    position.ComSteps[k] = computer[k - 1] - StartRow(kComputer, order);
  }
  if (!form.Game().StartFrom(position, kHuman)) std::fprintf(stderr, "kavelin-screenshot: a scene's position cannot stand\n");
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      for (int side : {kHuman, kComputer}) {
        if (form.Game().PieceOn(side, row, column) != 0) {
          form.ShowPiece(side, row, column);
        } else {
          form.HidePiece(side, row, column);
        }
      }
    }
  }
}

void Settle() {
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  }
}

bool Save(const QString& path, const QRect& area) {
  Settle();
  const QPixmap shot = QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                  area.height());
  if (shot.save(path, "PNG")) return true;
  std::fprintf(stderr, "kavelin-screenshot: cannot write %s\n", qPrintable(path));
  return false;
}

// Shows a fresh window, runs `arrange` on it, and saves what the screen shows
// around it. A modal box that `arrange` opens is saved while open, then
// closed.
bool Scene(const QString& path, std::vector<int> computerCodes,
           const std::function<void(TForm1&, TAboutBox&)>& arrange) {
  ScriptedComputer computer(std::move(computerCodes));
  TForm1 form(computer);
  TAboutBox about(&form);
  form.SetAboutBox(&about);
  form.show();
  Settle();
  bool saved = false;
  bool boxShot = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || boxShot) return;
    boxShot = true;
    saved = Save(path, form.frameGeometry().united(box->frameGeometry()));
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->done(1);
  });
  watcher.start(100);
  arrange(form, about);
  if (!boxShot) saved = Save(path, form.frameGeometry());
  return saved;
}

}  // namespace
}  // namespace kavelin

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavelin-screenshot DIR\n");
    return 2;
  }
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  using kavelin::TAboutBox;
  using kavelin::TForm1;
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  const auto click = [](TForm1& form, int row, int column) { form.img1RCClick(row, column); };
  // Column 1 shut in by the computer's piece on row 1; rows per column,
  // front piece first.
  const int passHuman[9] = {2, 3, 5, 1, 2, 3, 1, 2, 3};
  const int passComputer[9] = {9, 7, 1, 9, 8, 7, 9, 8, 7};

  bool ok = true;
  ok &= kavelin::Scene(dir + "start.png", {}, [](TForm1&, TAboutBox&) {});
  ok &= kavelin::Scene(dir + "your-turn.png", {12, 3, 21},
                       [&](TForm1& form, TAboutBox&) {
                         form.NLevel2->trigger();
                         click(form, 7, 2);
                         click(form, 7, 1);
                         click(form, 6, 1);
                       });
  ok &= kavelin::Scene(dir + "pass.png", {7, 1}, [&](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    kavelin::SetPosition(form, passHuman, passComputer);
    click(form, 5, 1);
  });
  ok &= kavelin::Scene(dir + "computer-passed.png", {}, [&](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    const int human[9] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    const int computer[9] = {6, 5, 4, 9, 8, 7, 9, 8, 7};
    kavelin::SetPosition(form, human, computer);
    click(form, 4, 2);
  });
  ok &= kavelin::Scene(dir + "won.png", {}, [&](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    const int human[9] = {1, 2, 4, 1, 2, 3, 1, 2, 3};
    const int computer[9] = {7, 6, 5, 9, 8, 7, 9, 8, 7};
    kavelin::SetPosition(form, human, computer);
    click(form, 4, 1);
  });
  ok &= kavelin::Scene(dir + "lost.png", {6}, [&](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    const int human[9] = {3, 4, 5, 1, 2, 3, 1, 2, 3};
    const int computer[9] = {9, 8, 6, 9, 8, 7, 9, 8, 7};
    kavelin::SetPosition(form, human, computer);
    click(form, 3, 1);
  });
  // Played by keyboard: the board has the focus, its cursor on 3七.
  ok &= kavelin::Scene(dir + "keyboard.png", {}, [](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    form.activateWindow();
    form.board->setFocus(Qt::TabFocusReason);
    form.board->MoveCursor(7, 3);
    kavelin::Settle();
  });
  ok &= kavelin::Scene(dir + "about.png", {}, [](TForm1& form, TAboutBox&) {
    form.btnStartClick();
    form.About1->trigger();
  });
  return ok ? 0 : 1;
}
