// The result list: its settings, the row texts the control shows, the
// remembered row and the selection kept from the control's notifications.

#include "query/row_text.h"
#include "win32_test_support.h"

namespace {

// LVM_GETITEMRECT reads the wanted part of the row from `left` before it overwrites the rectangle,
// so `left` must be set first.
RECT RowRect(HWND list, int row) {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

// A left click at the middle of row `row` (or below the rows with -1), with
// the modifier keys `keys` (MK_CONTROL, MK_SHIFT).
void ClickRow(HWND list, int row, WPARAM keys = 0) {
  POINT at;
  if (row >= 0) {
    const RECT rect = RowRect(list, row);
    at = {rect.left + 100, (rect.top + rect.bottom) / 2};
  } else {
    RECT client;
    GetClientRect(list, &client);
    // Three pixels above the bottom edge is empty space only while the rows do not fill the list,
    // so callers passing -1 need a short list.
    at = {100, client.bottom - 3};
  }
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
  SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
}

// The control's own count, used to check that the selection kept by the window agrees with it.
std::size_t ControlSelectedCount(HWND list) {
  return static_cast<std::size_t>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0));
}

// The mask limits the change to the selected state, so the focused row stays as it is. The change
// reaches the window as a notification, as a user's would.
void SetRowState(HWND list, int row, bool selected) {
  ListView_SetItemState(list, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

}  // namespace

TEST_F(WindowTest, ResultListSettings) {
  HWND list = W().ListView.Handle();
  const LONG style = GetWindowLongW(list, GWL_STYLE);
  // The view type is a field of several bits, so it is masked out and compared whole rather than
  // tested as a flag.
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  // With owner data the control stores no texts and asks the window for them, which lets the list
  // show very many rows.
  EXPECT_NE(style & LVS_OWNERDATA, 0);
  EXPECT_NE(style & LVS_NOSORTHEADER, 0);
  EXPECT_EQ(style & LVS_SINGLESEL, 0);
  const DWORD extended = ListView_GetExtendedListViewStyle(list);
  EXPECT_NE(extended & LVS_EX_GRIDLINES, 0u);
  EXPECT_NE(extended & LVS_EX_FULLROWSELECT, 0u);
  HWND header = ListView_GetHeader(list);
  ASSERT_EQ(Header_GetItemCount(header), kColumnCount);
  for (int column = 0; column < kColumnCount; ++column) {
    wchar_t text[32] = {};
    LVCOLUMNW col{};
    // The mask names the members to be filled in; for the text, the buffer and its size must be
    // given beforehand.
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.pszText = text;
    col.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&col)));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), kColumnHeaders[column]);
    EXPECT_EQ(col.cx, kColumnWidths[column]);
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
  }
}

TEST_F(WindowTest, RowTextsComeFromTheRecords) {
  // A record without a map name and with a negative coordinate: the first must show as an empty
  // cell, the second with its sign.
  TLogData noMap = MakeRecord(4, u"孙七", u"铁剑", 8);
  noMap.sMapName.clear();
  noMap.nX = -1;
  ShowRecords(W(),
              {MakeRecord(0, u"甲", u"屠龙刀", 7), MakeRecord(112, u"乙", u"", 9, u"能量", u"丙"),
               MakeRecord(115, u"", u"", 0), MakeRecord(17, u"丁", u"", 3), noMap});
  HWND list = W().ListView.Handle();
  ASSERT_EQ(ListCount(list), 5);
  using TRow = std::vector<std::u16string>;
  // The first column is the row's index from 0, not a value of the record.
  EXPECT_EQ(ListRow(list, 0), (TRow{u"0", u"取回物品", u"3", u"330", u"266", u"甲", u"屠龙刀", u"7",
                                    u"", u"2024-03-01 10:00:00"}));
  EXPECT_EQ(ListRow(list, 1), (TRow{u"1", u"能量改变", u"3", u"330", u"266", u"乙", u"", u"能量 9",
                                    u"丙", u"2024-03-01 10:00:00"}));
  EXPECT_EQ(ListText(list, 2, 1), u"无法分析");
  // Action 115 joins two values with a space, as 112 does in the row above; the first is empty
  // here, so the text begins with the space.
  EXPECT_EQ(ListText(list, 2, 7), u" 0");
  EXPECT_EQ(ListText(list, 3, 1), u"无法分析");
  EXPECT_EQ(ListText(list, 4, 0), u"4");
  EXPECT_EQ(ListText(list, 4, 2), u"");
  EXPECT_EQ(ListText(list, 4, 3), u"-1");
  // Five records give rows 0 to 4, and asking for row 5 yields empty text.
  EXPECT_EQ(ListText(list, 5, 1), u"");  // past the last row

  // A query's start empties the list.
  W().SetResultCount(0);
  EXPECT_EQ(ListCount(list), 0);
  EXPECT_EQ(ListText(list, 0, 1), u"");
}

TEST_F(WindowTest, ClickRemembersTheTopmostSelectedRow) {
  ShowRecords(W(), std::vector<TLogData>(20, MakeRecord(1, u"a", u"b", 1)));
  HWND list = W().ListView.Handle();
  ClickRow(list, 3);
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(3));
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{3, 4}}));
  // Row 10 joins the selection, but the remembered row stays 3: it is the topmost selected row,
  // not the one clicked last.
  ClickRow(list, 10, MK_CONTROL);
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(3));
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{3, 4}, {10, 11}}));
  EXPECT_EQ(ControlSelectedCount(list), 2u);

  // A range by shift-click, from the row clicked last.
  ClickRow(list, 6);
  // Rows 6 to 12 are seven rows. Runs exclude their end, hence {6, 13}.
  ClickRow(list, 12, MK_SHIFT);
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{6, 13}}));
  EXPECT_EQ(ControlSelectedCount(list), 7u);
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(6));

  // Keyboard moves and right-clicks do not change the remembered row.
  SetFocus(list);
  // The key goes straight to the list, whose own selection may move while the remembered row may
  // not.
  SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(6));
  const RECT row0 = RowRect(list, 0);
  SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, (row0.top + row0.bottom) / 2));
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(6));

  // Below the last row: nothing selected, nothing remembered.
  ShowRecords(W(), {});  // the same 20 rows
  ClickRow(list, 4);
  // A row is selected first, so the click on empty space has something to clear, in the control,
  // in the kept runs and in the remembered row.
  ClickRow(list, -1);
  EXPECT_EQ(ControlSelectedCount(list), 0u);
  EXPECT_TRUE(W().ListView.Selection().Empty());
  EXPECT_EQ(g_SelectedItem, std::nullopt);
}

TEST_F(WindowTest, SelectionFollowsTheControl) {
  ShowRecords(W(), std::vector<TLogData>(300, MakeRecord(1, u"a", u"b", 1)));
  HWND list = W().ListView.Handle();
  // The rows arrive out of order, yet the runs come out sorted, with 5, 6 and 7 joined as {5, 8}.
  // Taking out row 6 splits that into {5, 6} and {7, 8}.
  for (int row : {250, 5, 6, 7, 100}) SetRowState(list, row, true);
  SetRowState(list, 6, false);
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{5, 6}, {7, 8}, {100, 101}, {250, 251}}));
  Command(W(), idPopupMenu_SELECTALL);
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{0, 300}}));
  EXPECT_EQ(ControlSelectedCount(list), 300u);
  SetRowState(list, 42, false);
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{0, 42}, {43, 300}}));
  // Row -1 addresses all rows at once, so the kept runs must be emptied without a change for each
  // row.
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
  EXPECT_TRUE(W().ListView.Selection().Empty());
  EXPECT_EQ(ControlSelectedCount(list), 0u);

  // A new result drops the selection.
  Command(W(), idPopupMenu_SELECTALL);
  // The count is the same 300 as before; the selection must go even so, because the rows may now
  // stand for other records.
  W().SetResultCount(300);
  EXPECT_TRUE(W().ListView.Selection().Empty());
  EXPECT_EQ(ControlSelectedCount(list), 0u);
}

// A million rows: select all, then copy them; the selection stays one run
// and is never read back from the control row by row.
TEST_F(WindowTest, SelectAllOfAMillionRowsAndCopyThem) {
  constexpr std::size_t kRows = 1'000'000;
  const TLogData rec = MakeRecord(4, u"孙七", u"铁剑", 8);
  // Every row holds the same record, so the size and content of the copied text can be worked out
  // from a single line.
  for (std::size_t i = 0; i < kRows; ++i) g_LogDataList.Add(rec);
  W().SetResultCount(kRows);
  Command(W(), idPopupMenu_SELECTALL);
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{0, kRows}}));
  EXPECT_EQ(ControlSelectedCount(W().ListView.Handle()), kRows);
  Command(W(), idPopupMenu_COPY);
  const std::optional<std::u16string> text = ClipboardText();
  ASSERT_TRUE(text);
  // The copy leaves out the index column and puts tabs between the other nine. The two tabs after
  // 8 enclose the empty trading partner, and each line ends with CR LF.
  const std::u16string line = u"捡取物品\t3\t330\t266\t孙七\t铁剑\t8\t\t2024-03-01 10:00:00\r\n";
  // This is an assertion because the substr below would throw on a text shorter than one line.
  ASSERT_EQ(text->size(), kRows * line.size());
  EXPECT_EQ(text->substr(0, line.size()), line);
  EXPECT_EQ(text->substr(text->size() - line.size()), line);
  // One pump for every 100 rows copied: 1,000,000 / 100 = 10,000. Selecting everything must add
  // none, since the counter runs from the window's creation.
  EXPECT_EQ(W().pumps, static_cast<int>(kRows / 100));

  // A plain click keeps one row.
  ClickRow(W().ListView.Handle(), 2);
  // The single run of a million rows shrinks to the one row clicked.
  EXPECT_EQ(W().ListView.Selection().Runs(), (TRowRuns{{2, 3}}));
  EXPECT_EQ(ControlSelectedCount(W().ListView.Handle()), 1u);
  EXPECT_EQ(g_SelectedItem, std::optional<std::size_t>(2));

  // The next query's start drops them all.
  Command(W(), idPopupMenu_SELECTALL);
  W().SetResultCount(0);
  EXPECT_TRUE(W().ListView.Selection().Empty());
  EXPECT_EQ(ControlSelectedCount(W().ListView.Handle()), 0u);
}

// The popup menu opens on a right-click, on the header, and by the keyboard.
TEST_F(WindowTest, PopupMenuOpensWithItsItems) {
  const std::u16string expected[] = {
      u"复制人物名称", u"复制物品名称", u"复制物品ID", u"复制交易对象", u"-",
      u"复制",         u"全选",         u"导出已选",   u"导出所有"};
  const UINT ids[] = {idPopupMenu_COPYCHARNAME,
                      idPopupMenu_COPYITEMNAME,
                      idPopupMenu_COPYMAKEINDEX,
                      idPopupMenu_COPYOBJCHARNAME,
                      idN6,
                      idPopupMenu_COPY,
                      idPopupMenu_SELECTALL,
                      idN1,
                      idN2};
  HMENU menu = W().PopupMenu;
  ASSERT_EQ(GetMenuItemCount(menu), 9);
  for (int i = 0; i < 9; ++i) {
    wchar_t text[64] = {};
    MENUITEMINFOW item{};
    // The structure is built anew for each item, because the call overwrites `cch` with the length
    // of the text it found.
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 64;
    // TRUE makes the second argument a position instead of a command id.
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item));
    // A separator has no text of its own and stands as "-" in the expected list.
    const std::u16string caption = (item.fType & MFT_SEPARATOR)
                                       ? u"-"
                                       : std::u16string(reinterpret_cast<const char16_t*>(text));
    EXPECT_EQ(caption, expected[i]);
    EXPECT_EQ(item.wID, ids[i]);
    if (!(item.fType & MFT_SEPARATOR)) {
      EXPECT_EQ(item.fState & (MFS_DISABLED | MFS_GRAYED), 0u);
    }
    EXPECT_EQ(caption.find(u'\t'), std::u16string::npos);  // no shortcut key
  }

  // The menu's own loop runs the timer, which notes where the menu opened and ends it.
  static std::optional<POINT> openedAt;
  const auto noteAndClose = [](HWND, UINT, UINT_PTR id, DWORD) {
    // "#32768" is the window class the system gives to popup menus.
    if (HWND menuWindow = FindWindowW(L"#32768", nullptr)) {
      RECT place;
      GetWindowRect(menuWindow, &place);
      openedAt = POINT{place.left, place.top};
    }
    // The timer would otherwise fire again and could end the menu of the next source.
    KillTimer(nullptr, id);
    EndMenu();
  };
  HWND list = W().ListView.Handle();
  const RECT row = RowRect(list, 0);
  POINT at{row.left + 50, row.top + 50};
  // WM_CONTEXTMENU carries screen coordinates, so the point is converted from the list's own.
  ClientToScreen(list, &at);
  RECT listPlace;
  GetWindowRect(list, &listPlace);
  // The keyboard's (Shift+F10, the menu key) opens it at the list, given either way.
  const POINT keyboard{listPlace.left, listPlace.top};
  struct TSource {
    HWND from;
    LPARAM position;
    POINT expected;
  };
  // The two keyboard forms differ on 64-bit Windows: -1 as an LPARAM sets all 64 bits, while
  // MAKELPARAM(-1, -1) sets only the lower 32. Both must be taken as "no position".
  const TSource sources[] = {
      {list, MAKELPARAM(at.x, at.y), at},                      // a right-click on the rows
      {ListView_GetHeader(list), MAKELPARAM(at.x, at.y), at},  // on the header
      {list, static_cast<LPARAM>(-1), keyboard},
      {list, MAKELPARAM(-1, -1), keyboard}};
  for (const TSource& source : sources) {
    // Cleared each time, so a place noted for one source cannot pass for the next.
    openedAt.reset();
    // Without a window the given id is ignored and the system picks one, which is why the callback
    // ends the timer by the id it receives.
    SetTimer(nullptr, 0, 50, noteAndClose);
    // This returns only once the menu has closed, so the timer must be set beforehand or the test
    // would wait here for a user.
    SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(source.from), source.position);
    ASSERT_TRUE(openedAt);
    EXPECT_NEAR(openedAt->x, source.expected.x, 40);
    EXPECT_NEAR(openedAt->y, source.expected.y, 40);
  }
}
