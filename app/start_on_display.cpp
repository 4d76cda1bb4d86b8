// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_on_display.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kavelin {
namespace {

constexpr char kNoDisplay[] =
    "Kavelin: ウィンドウを開ける画面が見つかりません。"
    "デスクトップ（Wayland または X11）から起動してください。\n"
    "Kavelin: found no screen to open its window on. "
    "Start it from a desktop session (Wayland or X11).\n";
constexpr char kNoPlugin[] =
    "Kavelin: 画面に表示するためのプラグインを読み込めません。\n"
    "Kavelin: cannot load the toolkit's plugin for the display.\n";

// What the toolkit says while it tries its displays one after another, held
// back until it is known whether one of them worked.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

std::mutex heldLock;
std::vector<HeldMessage>* held = nullptr;
QtMessageHandler previous = nullptr;

void PassOn(QtMessageHandler handler, const HeldMessage& message) {
  const QMessageLogContext context(message.file, message.line, message.function, message.category);
  handler(message.type, context, message.text);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::lock_guard lock(heldLock);
  // Another thread's message that arrives as the handler is given back.
  if (held == nullptr) {
    previous(type, context, text);
    return;
  }
  if (type == QtFatalMsg) {
    // The toolkit's last word when no display plugin could start. Whether
    // no display answered or the plugin asked for is not there, the
    // toolkit's own reasons follow, one a line.
    if (text.contains("platform plugin")) {
      bool pluginMissing = false;
      for (const HeldMessage& message : *held) {
        pluginMissing =
            pluginMissing || message.text.contains("Could not find the Qt platform plugin");
      }
      std::fputs(pluginMissing ? kNoPlugin : kNoDisplay, stderr);
      for (const HeldMessage& message : *held) {
        if (message.type == QtDebugMsg || message.type == QtInfoMsg) continue;
        std::fprintf(stderr, "Kavelin: Qt: %s\n", qUtf8Printable(message.text.simplified()));
      }
      std::_Exit(1);
    }
    // Any other fatal message keeps its own words, and its abort.
    for (const HeldMessage& message : *held) PassOn(previous, message);
    held->clear();
    previous(type, context, text);
    return;
  }
  held->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> StartOnDisplay(int& argc, char** argv) {
  std::vector<HeldMessage> messages;
  {
    std::lock_guard lock(heldLock);
    held = &messages;
    previous = qInstallMessageHandler(HoldMessage);
  }
  auto application = std::make_unique<QApplication>(argc, argv);
  {
    std::lock_guard lock(heldLock);
    qInstallMessageHandler(previous);
    held = nullptr;
  }
  // A display was reached: what was said on the way is passed on as said.
  for (const HeldMessage& message : messages) PassOn(previous, message);
  return application;
}

}  // namespace kavelin
