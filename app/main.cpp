// Kavelin: one person against the computer, in one window.

#include <QApplication>

#include <cstdio>

#include "app/display_check.h"
#include "computer/computer.h"
#include "computer/random_source.h"
#include "ui/about.h"
#include "ui/main.h"

int main(int, char** argv) {
  if (!kavelin::DisplayReachable()) {
    std::fputs("no display: set DISPLAY, or run under xvfb-run\n", stderr);
    return 1;
  }
  // The game takes no command-line options, not even the toolkit's own.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);

  kavelin::ClockRandom random;
  kavelin::Computer computer(random);
  kavelin::TForm1 Form1(computer);
  kavelin::TAboutBox AboutBox(&Form1);
  Form1.SetAboutBox(&AboutBox);

  Form1.show();
  return application.exec();
}
