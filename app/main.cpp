// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Kavelin: one person against the computer, in one window.

#include <QApplication>

#include "app/alt_with_screen_reader.h"
#include "app/japanese_face.h"
#include "app/quit_with_window.h"
#include "app/start_on_display.h"
#include "computer/computer.h"
#include "computer/random_source.h"
#include "ui/about.h"
#include "ui/main.h"
#include "ui/window_frame.h"
#include "ui/window_style.h"

int main(int, char** argv) {
  // The game takes no command-line options, not even the toolkit's own.
  int qtArgc = 1;
  kavelin::ChooseWindowSystem();
  const auto application = kavelin::StartOnDisplay(qtArgc, argv);
  // The desktop ties the windows to the menu entry and its icon by this
  // name: the Wayland app id, and the X11 window class through the entry's
  // StartupWMClass.
  QGuiApplication::setDesktopFileName("org.kavelin.Kavelin");
  QApplication::setStyle(new kavelin::WindowStyle);
  kavelin::SayIfNoJapaneseFace();
  kavelin::KeepAltForTheMenuBar();

  kavelin::ClockRandom random;
  kavelin::Computer computer(random);
  kavelin::TForm1 Form1(computer);
  kavelin::TAboutBox AboutBox(&Form1);
  Form1.SetAboutBox(&AboutBox);
  kavelin::QuitWhenClosed(Form1);

  Form1.show();
  return application->exec();
}
