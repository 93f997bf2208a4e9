// The controls of the main window, their places, texts and tab order.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "query/main_window_layout.h"
#include "query/row_text.h"
#include "ui/button_edit.h"
#include "ui/check_list_box.h"
#include "ui/clamped_progress_bar.h"
#include "ui/date_picker.h"
#include "ui/frm_main.h"
#include "ui/logquery_application.h"
#include "ui/qt_text.h"
#include "ui/result_header.h"
#include "ui/result_model.h"
#include "ui/result_view.h"

namespace {

// A panel with a raised one-pixel bevel and no caption.
QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

// Returns the widget it was given, so a control can be created, placed and stored in one
// expression. The geometry is in pixels relative to the parent and holds only while the parent has
// no layout, as is the case for Panel.
template <class Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

// The label takes its size from its text and font, so the window font must already be set;
// BuildControls does that before any panel is built.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->adjustSize();
  label->move(left, top);
  return label;
}

TDatePicker* MakeDatePicker(QWidget* parent, const char* name, int left) {
  return Place(new TDatePicker(parent), name, left, 44, 109, 20);
}

// Both condition boxes get the same six entries in the same order, index 0 being the one for no
// condition. Code that reads the index depends on this order.
QComboBox* MakeConditionBox(QWidget* parent, const char* name, int left) {
  auto* box = Place(new QComboBox(parent), name, left, 44, 101, 20);
  box->addItems({QStringLiteral("无条件"), QStringLiteral("人物名称"), QStringLiteral("物品名称"),
                 QStringLiteral("物品ID"), QStringLiteral("交易对象"), QStringLiteral("地图名称")});
  return box;
}

// A handler run from a signal: an error it does not catch is shown here, so
// that no exception travels through Qt's signal delivery.
auto Guarded(TFrmMain* window, void (TFrmMain::*handler)()) {
  // The lambda holds a plain window pointer. Connect also passes the window as the context object,
  // so Qt drops the connection when the window is destroyed and the pointer is not used
  // afterwards.
  return [window, handler] {
    try {
      (window->*handler)();
    } catch (...) {
      ShowCurrentErrorBox();
    }
  };
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// Qt tries the families in this order and falls back on the serif hint when none is installed.
QFont TFrmMain::WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                    QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK SC")});
  font.setStyleHint(QFont::Serif);
  // Pixels rather than points, because the input panel's controls sit at fixed pixel places and
  // the text has to keep its proportion to them.
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  return font;
}

// Builds from top to bottom: input panel, action list beside the result list, progress panel,
// status bar. The font comes first because labels and row heights are measured with it, and the
// signal connections come last because they dereference the finished controls. Each widget has a
// Qt parent, which deletes it.
void TFrmMain::BuildControls() {
  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(ToQString(DesignCaption()));
  setFont(WindowFont());
  resize(kClientWidth, kClientHeight);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  auto* clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);

  Panel = MakePanel(client, "Panel");
  Panel->setFixedHeight(kInputPanelHeight);
  BuildInputPanel();
  clientLayout->addWidget(Panel);

  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  Panel1 = MakePanel(client, "Panel1");
  Panel1->setFixedWidth(kActionPanelWidth);
  auto* actionLayout = new QVBoxLayout(Panel1);
  actionLayout->setContentsMargins(0, 0, 0, 0);
  CheckListBox = new TCheckListBox(Panel1);
  CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
  CheckListBox->setUniformItemSizes(true);
  actionLayout->addWidget(CheckListBox);
  middle->addWidget(Panel1);

  model_ = new TResultModel(this);
  ListView = new TResultView(client);
  ListView->setObjectName(QStringLiteral("ListView"));
  // Replaces the default header, so it has to come before the header settings below; they would
  // otherwise be made on an object that is then discarded.
  ListView->setHorizontalHeader(new TResultHeader(ListView));
  // Setting a model also gives the view a new selection model. Connect attaches to that one, so
  // the model must not be set again without connecting anew.
  ListView->setModel(model_);
  ListView->setShowGrid(true);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setSortingEnabled(false);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the next control instead of stepping through its cells, which keeps
  // the order from SetTabOrder working.
  ListView->setTabKeyNavigation(false);
  ListView->setWordWrap(false);
  // With this policy the view only emits customContextMenuRequested, which Connect answers with
  // the popup menu. TResultView::viewportEvent tests for the same policy before it handles the
  // menu key.
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  ListView->verticalHeader()->hide();
  ListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The vertical header is hidden but still decides the row height. Every row is the font height
  // plus 5 pixels, so a font 14 pixels high gives rows of 19; the fixed mode avoids measuring rows
  // one by one.
  ListView->verticalHeader()->setDefaultSectionSize(ListView->fontMetrics().height() + 5);
  QHeaderView* header = ListView->horizontalHeader();
  // A click on a clickable header section would select the whole column.
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(false);
  // The sections exist only once the model is set, so the widths are applied after setModel.
  for (int column = 0; column < kColumnCount; ++column) {
    ListView->setColumnWidth(column, kColumnWidths[column]);
  }
  // The stretch of 1 gives the list all the width that the fixed action panel leaves; the row of
  // both gets the spare height in the same way below.
  middle->addWidget(ListView, 1);
  clientLayout->addLayout(middle, 1);

  Panel2 = MakePanel(client, "Panel2");
  Panel2->setFixedHeight(kProgressPanelHeight);
  ProgressBar2 = new TClampedProgressBar(Panel2);
  ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
  ProgressBar1 = new TClampedProgressBar(Panel2);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // Panel2 has no layout of its own: eventFilter places the bars whenever it is resized. The
  // filter is installed after both bars exist because LayoutProgressPanel uses both.
  Panel2->installEventFilter(this);
  // A hidden widget takes no room in the layout, so the lists use its height until it is shown.
  Panel2->hide();
  clientLayout->addWidget(Panel2);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFixedHeight(kStatusBarHeight);
  StatusBar->setSizeGripEnabled(true);
  StatusBar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  StatusBar1 = new QLabel(StatusBar);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedWidth(kStatusPaneWidth);
  // Plain text keeps characters such as < in a status message from being read as markup.
  StatusBar1->setTextFormat(Qt::PlainText);
  StatusBar->addWidget(StatusBar1);
  setStatusBar(StatusBar);

  BuildPopupMenu();
  SetTabOrder();
  Connect();
}

// Everything here sits at fixed places. In the second row, labels start at 47 and fields at 44, so
// the text lines up inside the 20-pixel fields. Each search field starts 6 pixels after its
// condition box: 436 + 101 + 6 = 543 and 716 + 101 + 6 = 823. A wider control means moving all
// those to its right.
void TFrmMain::BuildInputPanel() {
  Label5 = MakeLabel(Panel, "Label5", QStringLiteral("BaseDir目录:"), 16, 16);
  EditBaseDir = Place(new TButtonEdit(Panel), "EditBaseDir", 88, 13, 385, 20);
  EditBaseDir->Button()->setObjectName(QStringLiteral("EditBaseDirButton"));
  EditBaseDir->setText(QStringLiteral("D:\\VornServer\\LogServer\\BaseDir"));

  Label1 = MakeLabel(Panel, "Label1", QStringLiteral("开始日期:"), 16, 47);
  DateTimeEditBegin = MakeDatePicker(Panel, "DateTimeEditBegin", 76);
  Label2 = MakeLabel(Panel, "Label2", QStringLiteral("结束日期:"), 200, 47);
  DateTimeEditEnd = MakeDatePicker(Panel, "DateTimeEditEnd", 260);

  Label3 = MakeLabel(Panel, "Label3", QStringLiteral("查询条件1:"), 376, 47);
  ComboBoxCondition = MakeConditionBox(Panel, "ComboBoxCondition", 436);
  EditSearch = Place(new QLineEdit(Panel), "EditSearch", 543, 44, 103, 20);
  Label4 = MakeLabel(Panel, "Label4", QStringLiteral("查询条件2:"), 656, 47);
  ComboBoxCondition2 = MakeConditionBox(Panel, "ComboBoxCondition2", 716);
  EditSearch2 = Place(new QLineEdit(Panel), "EditSearch2", 823, 44, 103, 20);

  ButtonStart =
      Place(new QPushButton(QStringLiteral("开始查询"), Panel), "ButtonStart", 936, 42, 65, 25);
  ButtonStart->setAutoDefault(false);
}

// Only creates the actions and keeps their pointers; Connect gives them their handlers, so a new
// entry needs a line there as well.
void TFrmMain::BuildPopupMenu() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  PopupMenu_COPYCHARNAME =
      AddMenuItem(PopupMenu, "PopupMenu_COPYCHARNAME", QStringLiteral("复制人物名称"));
  PopupMenu_COPYITEMNAME =
      AddMenuItem(PopupMenu, "PopupMenu_COPYITEMNAME", QStringLiteral("复制物品名称"));
  PopupMenu_COPYMAKEINDEX =
      AddMenuItem(PopupMenu, "PopupMenu_COPYMAKEINDEX", QStringLiteral("复制物品ID"));
  PopupMenu_COPYOBJCHARNAME =
      AddMenuItem(PopupMenu, "PopupMenu_COPYOBJCHARNAME", QStringLiteral("复制交易对象"));
  N6 = PopupMenu->addSeparator();
  N6->setObjectName(QStringLiteral("N6"));
  PopupMenu_COPY = AddMenuItem(PopupMenu, "PopupMenu_COPY", QStringLiteral("复制"));
  PopupMenu_SELECTALL = AddMenuItem(PopupMenu, "PopupMenu_SELECTALL", QStringLiteral("全选"));
  N1 = AddMenuItem(PopupMenu, "N1", QStringLiteral("导出已选"));
  N2 = AddMenuItem(PopupMenu, "N2", QStringLiteral("导出所有"));
}

void TFrmMain::SetTabOrder() {
  // The order differs from the places on screen: the start button follows the first condition,
  // ahead of the second, and the base directory field comes near the end.
  QWidget* const order[] = {DateTimeEditBegin, DateTimeEditEnd,    ComboBoxCondition, EditSearch,
                            ButtonStart,       ComboBoxCondition2, EditSearch2,       EditBaseDir,
                            ListView,          CheckListBox};
  // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs, ten
  // widgets giving nine links.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Runs once, after all controls and menu actions exist. Guarded takes handlers without parameters
// only, so the two date handlers, which receive the new date, are connected directly.
void TFrmMain::Connect() {
  connect(EditBaseDir, &TButtonEdit::ButtonClicked, this,
          Guarded(this, &TFrmMain::EditBaseDirButtonClick));
  connect(DateTimeEditBegin, &QDateEdit::dateChanged, this,
          &TFrmMain::DateTimeEditBeginDateTimeChange);
  connect(DateTimeEditEnd, &QDateEdit::dateChanged, this, &TFrmMain::DateTimeEditEndDateTimeChange);
  // The clicked signal carries a bool; Qt drops arguments that the receiving lambda does not take.
  connect(ButtonStart, &QPushButton::clicked, this, Guarded(this, &TFrmMain::ButtonStartClick));
  connect(CheckListBox, &TCheckListBox::ClickCheck, this,
          Guarded(this, &TFrmMain::CheckListBoxClickCheck));
  connect(ListView, &TResultView::LeftClicked, this, Guarded(this, &TFrmMain::ListViewClick));
  // TViewSelection is handed this counter, so a change of selection during a copy or export shows
  // up as a different number.
  connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ++selectionGeneration_; });
  // A right-click on the rows or on the header; both report viewport positions.
  for (QAbstractScrollArea* area :
       std::initializer_list<QAbstractScrollArea*>{ListView, ListView->horizontalHeader()}) {
    // The area is captured by value for each connection, so a position from the header is mapped
    // through the header's viewport and one from the rows through theirs.
    connect(area, &QWidget::customContextMenuRequested, this, [this, area](const QPoint& pos) {
      // popup returns at once, unlike exec; the chosen action arrives later through its triggered
      // signal.
      PopupMenu->popup(area->viewport()->mapToGlobal(pos));
    });
  }

  const std::pair<QAction*, void (TFrmMain::*)()> menuHandlers[] = {
      {PopupMenu_COPYCHARNAME, &TFrmMain::PopupMenu_COPYCHARNAMEClick},
      {PopupMenu_COPYITEMNAME, &TFrmMain::PopupMenu_COPYITEMNAMEClick},
      {PopupMenu_COPYMAKEINDEX, &TFrmMain::PopupMenu_COPYMAKEINDEXClick},
      {PopupMenu_COPYOBJCHARNAME, &TFrmMain::PopupMenu_COPYOBJCHARNAMEClick},
      {PopupMenu_COPY, &TFrmMain::PopupMenu_COPYClick},
      {PopupMenu_SELECTALL, &TFrmMain::PopupMenu_SELECTALLClick},
      {N1, &TFrmMain::N1Click},
      {N2, &TFrmMain::N2Click}};
  // One loop wraps every menu handler in Guarded, so none can let an exception out into Qt.
  for (const auto& [action, handler] : menuHandlers) {
    connect(action, &QAction::triggered, this, Guarded(this, handler));
  }
}

// A Resize event arrives after the panel has its new size, so the bars can be placed from its
// current rectangle. The base result is returned, not true, so that the panel still gets the event
// itself.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel2 && event->type() == QEvent::Resize) LayoutProgressPanel();
  return QMainWindow::eventFilter(watched, event);
}

// ProgressBar1 along the inner bottom edge, ProgressBar2 directly above it.
void TFrmMain::LayoutProgressPanel() {
  // The contents rectangle leaves out the panel's one-pixel bevel.
  const QRect inner = Panel2->contentsRect();
  // QRect::bottom() is the last row inside, hence the + 1. With an inner area from row 1 to 32 and
  // bars 16 high, ProgressBar1 starts at 32 + 1 - 16 = 17 and ProgressBar2 at 1.
  const int bar1Top = inner.bottom() + 1 - kProgressBarHeight;
  ProgressBar1->setGeometry(inner.left(), bar1Top, inner.width(), kProgressBarHeight);
  ProgressBar2->setGeometry(inner.left(), bar1Top - kProgressBarHeight, inner.width(),
                            kProgressBarHeight);
}
