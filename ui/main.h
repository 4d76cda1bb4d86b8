#pragma once

// The main window: the board with a picture for each side and square, the
// status texts, the New game and Close buttons and the menu. It turns clicks
// into the game's two requests and shows whatever the game asks it to.

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "core/board_view.h"
#include "core/game_core.h"
#include "ui/board_narration.h"
#include "ui/requests.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace kavelin {

class BoardCursor;
class Picture;
class ScreenReaderNotice;
class TAboutBox;

class TForm1 : public QMainWindow, public BoardView {
  Q_OBJECT

 public:
  // Builds every control, then runs FormCreate. `computer` makes the
  // computer's moves for the whole run.
  explicit TForm1(ComputerPlayer& computer, QWidget* parent = nullptr);

  GameCore& Game() { return core_; }
  // The About box that "バージョン情報" opens.
  void SetAboutBox(TAboutBox* box) { AboutBox = box; }

  // The picture `img` + side + row + column.
  Picture* PieceImage(int side, int row, int column) const;

  // ---- BoardView ----
  void ShowPiece(int side, int row, int column) override;
  void HidePiece(int side, int row, int column) override;
  void SetCaption(Control control, std::string_view text) override;
  void ShowMessage(std::string_view text) override;

  // ---- Handlers ----
  void FormCreate();
  void btnStartClick();
  void img1RCClick(int row, int column);
  void NLevel1Click();
  void NLevel2Click();
  void NSenteClick();
  void NGoteClick();
  void Exit1Click();
  void About1Click();

  // ---- Controls, under the names they carry as object names ----
  QWidget* client;  // the area below the menu bar, laid out in fixed pixels
  QLabel* lbl1;
  QLabel* lbl2;
  QLabel* lbl3;
  std::array<QLabel*, kRows + 1> Label{};  // Label1 .. Label9
  Picture* imgBan;
  // The board's keyboard focus stop and cursor, over the pictures.
  BoardCursor* board;
  // What a screen reader is told of each request.
  ScreenReaderNotice* notice;
  QLabel* lblMonitor;
  QLabel* lblShohai;
  QLabel* lblTopass;
  QLabel* pnlShiko;
  QLabel* pnlLevel;
  QPushButton* btnStart;
  QPushButton* BitBtn1;
  QMenu* File1;
  QMenu* NLevel;
  QAction* NLevel1;
  QAction* NLevel2;
  QMenu* NSenteGote;
  QAction* NSente;
  QAction* NGote;
  QAction* Exit1;
  QMenu* Help1;
  QAction* About1;
  TAboutBox* AboutBox = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  // Sets every picture for the device pixel ratio of the window's screen.
  void LoadPictures();
  QLabel* StatusControl(Control control) const;
  // What the board shows on a square: kHuman, kComputer or kEmpty.
  int ShownOccupant(int row, int column) const;
  // Every request of the player goes through here, and through the gate.
  void Request(const std::function<void()>& action);

  // [side][row][column], counted from 1.
  std::array<std::array<std::array<Picture*, kColumns + 1>, kRows + 1>, 3> pieces_{};
  qreal picturesRatio_ = 0;
  std::unique_ptr<RequestGate> requests_;
  Narration narration_;
  GameCore core_;
};

}  // namespace kavelin
