// The log tree is only ever read: a full query in the window, a copy of every
// row and exports into several targets leave every entry of the tree as it
// was (names, kind, size, mode, mtime, content, link targets). Targets inside
// the tree that a query reads are refused; targets beside it are written.

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <sys/stat.h>

#include "loggen/tree_writer.h"
#include "query/query_run.h"
#include "ui/button_edit.h"
#include "ui/date_picker.h"
#include "ui_test_support.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Everything the system tells of one entry, links not followed.
struct TEntry {
  mode_t mode = 0;  // kind and permissions
  off_t size = 0;
  std::int64_t mtimeNs = 0;
  std::string content;  // a file's bytes, a link's target
  bool operator==(const TEntry&) const = default;
};

// The tree below `root`, by relative path. A folder's mtime changes when an
// entry is made or removed in it, so a temporary made and removed again is
// seen too.
std::map<std::string, TEntry> Snapshot(const std::filesystem::path& root) {
  std::map<std::string, TEntry> entries;
  auto add = [&](const std::filesystem::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return;
    TEntry entry;
    entry.mode = st.st_mode;
    entry.size = st.st_size;
    entry.mtimeNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    if (S_ISREG(st.st_mode)) entry.content = ReadBytes(path);
    if (S_ISLNK(st.st_mode)) entry.content = std::filesystem::read_symlink(path).string();
    entries[std::filesystem::relative(path, root.parent_path()).string()] = entry;
  };
  add(root);
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) add(item.path());
  return entries;
}

// The names whose entries differ between two snapshots.
QStringList Differences(const std::map<std::string, TEntry>& before,
                        const std::map<std::string, TEntry>& after) {
  QStringList names;
  for (const auto& [name, entry] : before) {
    const auto found = after.find(name);
    if (found == after.end()) {
      names << QString::fromStdString(name + " (gone)");
    } else if (!(found->second == entry)) {
      names << QString::fromStdString(name + " (changed)");
    }
  }
  for (const auto& [name, entry] : after) {
    if (!before.count(name)) names << QString::fromStdString(name + " (new)");
  }
  return names;
}

// A log file of the day folder `day`, as the generator named it.
std::string SomeLogFile(const std::filesystem::path& day) {
  for (const auto& item : std::filesystem::directory_iterator(day)) {
    const std::string name = item.path().filename().string();
    if (item.is_regular_file() && name.starts_with("Log-") && name.ends_with(".txt")) return name;
  }
  return {};
}

}  // namespace

class TestLogTreeUntouched : public QObject {
  Q_OBJECT

 private slots:
  void QueryCopyAndExportsLeaveTheTreeAsItWas() {
    TempDir dir;
    const std::filesystem::path base = dir.Path() / "base";
    loggen::TTreeOptions options;
    options.outDir = base;
    options.begin = std::chrono::sys_days(std::chrono::year(2024) / 3 / 1);
    options.days = 3;
    options.mbPerDay = 0.05;
    options.filesPerDay = 3;
    options.edgeCases = true;
    options.threads = 1;
    loggen::WriteTree(options);
    // A day folder that is a link to another, a link to a log file, a FIFO
    // and a read-only log file.
    std::filesystem::create_directory_symlink(base / "2024-03-01", base / "2024-03-04");
    const std::string log1 = SomeLogFile(base / "2024-03-01");
    const std::string log2 = SomeLogFile(base / "2024-03-02");
    QVERIFY(!log1.empty() && !log2.empty());
    std::filesystem::create_symlink(base / "2024-03-02" / log2, base / "2024-03-03/Log-link.txt");
    QCOMPARE(mkfifo((base / "2024-03-03/Log-fifo.txt").c_str(), 0644), 0);
    dir.Write("base/2024-03-02/Log-ro.txt", "t\tt\tt\t4\tm\t1\t2\tro\ti\t5\t0\tx\td\r\n");
    std::filesystem::permissions(base / "2024-03-02/Log-ro.txt",
                                 std::filesystem::perms::owner_read);
    const auto before = Snapshot(base);
    QVERIFY(before.size() > 20);

    TFakeUi ui;
    TFrmMain window(ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList errors;
    App()->SetErrorBox([&errors](const QString& text) { errors << text; });
    window.EditBaseDir->setText(QString::fromStdString(base.string()));
    window.DateTimeEditBegin->setDate(QDate(2024, 3, 1));
    window.DateTimeEditEnd->setDate(QDate(2024, 3, 4));
    QTest::mouseClick(window.ButtonStart, Qt::LeftButton);
    QTRY_VERIFY(!QueryRunActive());
    QVERIFY(g_LogDataList.Count() > 100);

    window.PopupMenu_SELECTALL->trigger();
    window.PopupMenu_COPY->trigger();
    QVERIFY(ui.clipboard.size() > 1000);

    const std::vector<std::filesystem::path> refused = {
        base / "2024-03-01" / log1,        // a log file
        base / "2024-03-02/Log-new.txt",   // a new log file of a day
        base / "2024-03-04" / log1,        // a log file through the linked day
        base / "2024-03-03/Log-link.txt",  // a link to a log file
        base / "2024-03-02/Log-ro.txt",    // a read-only log file
        base / "2024-03-03/Log-fifo.txt",  // no regular file
    };
    // Beside the tree: an existing file replaced, a new one made.
    const std::vector<std::filesystem::path> written = {dir.Path() / "beside.txt",
                                                        dir.Path() / "new.txt"};
    for (QAction* exportAction : {window.N1, window.N2}) {
      for (const auto& target : refused) {
        const qsizetype seen = errors.size();
        ui.saveAnswer = QString::fromStdString(target.string());
        QTimer::singleShot(0, exportAction, &QAction::trigger);
        QTRY_COMPARE(errors.size(), seen + 1);
        QVERIFY2(errors.back().contains(QString::fromStdString(target.string())),
                 qPrintable(errors.back()));
      }
      dir.Write("beside.txt", "former content");
      std::filesystem::remove(dir.Path() / "new.txt");
      for (const auto& target : written) {
        ui.saveAnswer = QString::fromStdString(target.string());
        QTimer::singleShot(0, exportAction, &QAction::trigger);
        QTRY_VERIFY(ReadBytes(target).size() > 1000);
      }
    }
    const QStringList changed = Differences(before, Snapshot(base));
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
    ClearLogDataList();
  }
};

LQ_UI_TEST_MAIN(TestLogTreeUntouched)
#include "log_tree_untouched_test.moc"
