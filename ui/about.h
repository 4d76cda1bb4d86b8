// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The About box: product name, version and rights notice beside the program
// icon. Modal, centred on the screen each time it opens; it closes with OK,
// Enter or its close box, and Esc leaves it open.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kavelin {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kavelin
