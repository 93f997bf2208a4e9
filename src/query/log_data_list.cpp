#include "query/log_data_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "logdata/scan/raw_fields.h"
#include "logdata/text_utils.h"
#include "platform/compiler.h"
#include "platform/cpu_features.h"
#include "platform/memory_pages.h"

TLogDataList g_LogDataList;

namespace {

constexpr std::size_t kBlockBytes = TLogDataList::kBlockBytes;
constexpr std::size_t kPrefaultStep = std::size_t{1} << 20;
static_assert(kBlockBytes <= (std::size_t{1} << 30));

constexpr int kTextCount = 6;

// How a record added as a record is kept: this header, then its texts.
struct TRecordHeader {
  std::int32_t nAct;
  std::int32_t nX;
  std::int32_t nY;
  std::int32_t nCount;
  std::uint64_t boPalyObject;
  std::uint64_t lengths[kTextCount];
};

std::u16string_view TLogDataView::*const kTexts[kTextCount] = {
    &TLogDataView::sMapName, &TLogDataView::sObjectName,    &TLogDataView::sItemName,
    &TLogDataView::s11,      &TLogDataView::sActObjectName, &TLogDataView::sDate};

// Bit k set when bytes[k] is a TAB, for the 32 bytes at `p`.
LQ_ALWAYS_INLINE std::uint32_t TabMask32(const char* p) {
#if LQ_SSE2
  const __m128i tab = _mm_set1_epi8('\t');
  const auto low = static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), tab)));
  const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), tab)));
  return low | high << 16;
#else
  std::uint32_t mask = 0;
  for (int k = 0; k < 32; ++k) mask |= std::uint32_t{p[k] == '\t'} << k;
  return mask;
#endif
}

// Where field 3 starts, or npos when the line has fewer than three TABs.
std::size_t Field3Start(std::string_view line) {
  if (line.size() >= 32) {
    std::uint32_t tabs = TabMask32(line.data());
    tabs &= tabs - 1;
    tabs &= tabs - 1;
    if (tabs != 0) return static_cast<std::size_t>(std::countr_zero(tabs)) + 1;
  }
  std::size_t start = 0;
  for (int field = 0; field < 3; ++field) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return tab;
    start = tab + 1;
  }
  return start;
}

// The bytes after the last TAB: the last field, the date on most lines.
std::string_view LastField(std::string_view bytes) {
  std::size_t tab = std::string_view::npos;
  if (bytes.size() >= 32) {
    const std::uint32_t tabs = TabMask32(bytes.data() + bytes.size() - 32);
    if (tabs != 0) tab = bytes.size() - 32 + 31 - static_cast<std::size_t>(std::countl_zero(tabs));
  }
  if (tab == std::string_view::npos) tab = bytes.rfind('\t');
  return tab == std::string_view::npos ? std::string_view() : bytes.substr(tab + 1);
}

// a == b without a call for the usual last field of 16 to 32 bytes (a date).
bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
#if LQ_SSE2
  if (a.size() >= 16 && a.size() <= 32) {
    // The first and the last 16 bytes of each.
    const auto load = [](const char* p) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    const std::size_t last = a.size() - 16;
    const __m128i equal =
        _mm_and_si128(_mm_cmpeq_epi8(load(a.data()), load(b.data())),
                      _mm_cmpeq_epi8(load(a.data() + last), load(b.data() + last)));
    return _mm_movemask_epi8(equal) == 0xFFFF;
  }
#endif
  return a == b;
}

}  // namespace

// The bytes split into the decoded line's fields (see raw_fields.h), so the
// prefix standing for fields 0 to 2 gives the same parse. A line with fewer
// fields keeps nothing: the prefix alone parses to the empty record it gives.
std::string_view StoredForm(std::string_view line) {
  line = TrimBytes(line);
  const std::size_t start = Field3Start(line);
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

TLogDataList::TLogDataList() = default;
TLogDataList::~TLogDataList() = default;

char* TLogDataList::Append(std::size_t bytes, std::uint32_t flags) {
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
    TBlock& block = blocks_.emplace_back();
    block.capacity = std::max(bytes, kBlockBytes);
    block.bytes = std::make_unique_for_overwrite<char[]>(block.capacity + kStoredLinePadding);
    std::memset(block.bytes.get() + block.capacity, 0, kStoredLinePadding);
    block.firstRow = count_;
  }
  if ((count_ & (kIndexSize - 1)) == 0) {
    index_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kIndexSize));
  }
  TBlock& block = blocks_.back();
  if (block.used + bytes > block.prefaulted) {
    // One call per step of pages instead of a fault per page.
    const std::size_t end =
        std::min(block.capacity + kStoredLinePadding,
                 std::max(block.used + bytes, block.prefaulted + kPrefaultStep));
    platform::PrefaultWritable(block.bytes.get() + block.prefaulted, end - block.prefaulted);
    block.prefaulted = end;
  }
  // Below kBlockBytes: a longer row has a block of its own, at offset 0.
  const auto offset = static_cast<std::uint32_t>(block.used);
  index_[count_ >> kIndexShift][count_ & (kIndexSize - 1)] = offset | flags;
  char* const space = block.bytes.get() + block.used;
  block.used += bytes;
  ++count_;
  return space;
}

void TLogDataList::AddLine(std::string_view line) {
  const std::string_view stored = StoredForm(line);
  const std::string_view tail = LastField(stored);
  const std::size_t head = stored.size() - tail.size();
  // The row must go to the block of the row that holds the tail, which may
  // then be freed only after it; and no walk back to that row may cross an
  // index array.
  if (!tail.empty() && SameBytes(tail, lastTail_) && count_ % kTailRun != 0 &&
      blocks_.back().capacity - blocks_.back().used >= head) {
    std::memcpy(Append(head, kSharedTail), stored.data(), head);
    return;
  }
  char* const space = Append(stored.size(), 0);
  // An empty line has no data pointer, which memcpy must not be given.
  if (!stored.empty()) std::memcpy(space, stored.data(), stored.size());
  lastTail_ = std::string_view(space + stored.size() - tail.size(), tail.size());
}

void TLogDataList::Add(const TLogData& rec) { Add(ViewOf(rec)); }

void TLogDataList::Add(const TLogDataView& rec) {
  TRecordHeader header{rec.nAct, rec.nX, rec.nY, rec.nCount, rec.boPalyObject, {}};
  std::size_t bytes = sizeof header;
  for (int f = 0; f < kTextCount; ++f) {
    header.lengths[f] = (rec.*kTexts[f]).size();
    bytes += (rec.*kTexts[f]).size() * sizeof(char16_t);
  }
  char* space = Append(bytes, kRecordRow);
  std::memcpy(space, &header, sizeof header);
  space += sizeof header;
  for (int f = 0; f < kTextCount; ++f) {
    const std::u16string_view text = rec.*kTexts[f];
    if (!text.empty()) std::memcpy(space, text.data(), text.size() * sizeof(char16_t));
    space += text.size() * sizeof(char16_t);
  }
  lastTail_ = {};
}

std::size_t TLogDataList::BlockOf(std::size_t i) const {
  // Rows are mostly read in order: the block of the row before first.
  const std::size_t hint = blockHint_;
  if (hint < blocks_.size() && blocks_[hint].firstRow <= i &&
      (hint + 1 == blocks_.size() || i < blocks_[hint + 1].firstRow)) {
    return hint;
  }
  const auto after =
      std::upper_bound(blocks_.begin(), blocks_.end(), i,
                       [](std::size_t row, const TBlock& b) { return row < b.firstRow; });
  blockHint_ = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  return blockHint_;
}

std::string_view TLogDataList::RowBytes(std::size_t i) const {
  const std::size_t b = BlockOf(i);
  const TBlock& block = blocks_[b];
  const std::size_t start = Entry(i) & kOffsetMask;
  const bool nextInBlock =
      i + 1 < count_ && (b + 1 == blocks_.size() || blocks_[b + 1].firstRow > i + 1);
  const std::size_t end = nextInBlock ? Entry(i + 1) & kOffsetMask : block.used;
  return std::string_view(block.bytes.get() + start, end - start);
}

bool TLogDataList::StoredLine(std::size_t i, TStoredLine& line) const {
  const std::uint32_t entry = Entry(i);
  if (entry & kRecordRow) return false;
  line.head = RowBytes(i);
  line.tail = {};
  if (entry & kSharedTail) {
    if (i != 0 && i - 1 == lastRead_.row) {
      // The row before has the same last field.
      line.tail = lastRead_.tail.empty() ? LastField(lastRead_.head) : lastRead_.tail;
    } else {
      line.tail = SharedTail(i);
    }
  }
  lastRead_ = {i, line.head, line.tail};
  return true;
}

std::string_view TLogDataList::SharedTail(std::size_t i) const {
  std::size_t anchor = i - 1;
  while (Entry(anchor) & kSharedTail) --anchor;  // stops within kTailRun rows
  return LastField(RowBytes(anchor));
}

bool TLogDataList::StoredLine(std::size_t i, TStoredLine& line, TLineCursor& at) const {
  line.follows = at.list_ == this && at.generation_ == generation_ && i == at.next_ && i != 0;
  if (!line.follows || i >= at.blockEnd_) {
    const std::size_t b = BlockOf(i);
    at.list_ = this;
    at.generation_ = generation_;
    at.bytes_ = blocks_[b].bytes.get();
    at.used_ = blocks_[b].used;
    at.blockEnd_ = b + 1 < blocks_.size() ? blocks_[b + 1].firstRow : count_;
  }
  at.next_ = i + 1;
  const std::uint32_t entry = Entry(i);
  if (entry & kRecordRow) {
    line.follows = false;
    return false;
  }
  // Rows added to the block since it was placed start where row blockEnd_ - 1
  // ended then.
  const std::size_t start = entry & kOffsetMask;
  const std::size_t end = i + 1 < at.blockEnd_ ? Entry(i + 1) & kOffsetMask : at.used_;
  // Set from locals: a view read back whole right after its halves were
  // stored would wait for them.
  const std::string_view head(at.bytes_ + start, end - start);
  std::string_view tail;
  if (entry & kSharedTail) {
    if (line.follows) {
      tail = at.tail_.empty() ? LastField(at.head_) : at.tail_;
    } else {
      tail = SharedTail(i);
    }
  }
  line.head = head;
  line.tail = tail;
  at.head_ = head;
  at.tail_ = tail;
  return true;
}

TLogDataView TLogDataList::View(std::size_t i) const {
  if (!viewReader_) viewReader_ = std::make_unique<TRowReader>();
  return viewReader_->Read(*this, i);
}

const TLogDataView& TRowReader::Read(const TLogDataList& list, std::size_t i) {
  if (list_ == &list && generation_ == list.Generation() && index_ == i) return rec_;
  list_ = &list;
  generation_ = list.Generation();
  index_ = i;
  TStoredLine line;
  if (list.StoredLine(i, line)) {
    bytes_.assign(kStoredLinePrefix);
    bytes_.append(line.head);
    bytes_.append(line.tail);
    ParseStoredLine(TrimView(platform::DecodeAnsiInto(bytes_, text_)), rec_);
    return rec_;
  }
  const std::string_view bytes = list.RowBytes(i);
  TRecordHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  // Copied out of the block: the texts there need not be aligned.
  const std::size_t units = (bytes.size() - sizeof header) / sizeof(char16_t);
  recordTexts_.resize(units);
  std::memcpy(recordTexts_.data(), bytes.data() + sizeof header, units * sizeof(char16_t));
  rec_ = TLogDataView{};
  rec_.nAct = header.nAct;
  rec_.nX = header.nX;
  rec_.nY = header.nY;
  rec_.nCount = header.nCount;
  rec_.boPalyObject = header.boPalyObject != 0;
  const char16_t* text = recordTexts_.data();
  for (int f = 0; f < kTextCount; ++f) {
    rec_.*kTexts[f] = std::u16string_view(text, header.lengths[f]);
    text += header.lengths[f];
  }
  return rec_;
}

void TLogDataList::Dispose(std::size_t i) {
  // Rows fill the blocks in order: a block and an index array are freed with
  // the last row they hold.
  const std::size_t b = BlockOf(i);
  const bool lastInBlock =
      i + 1 == count_ || (b + 1 < blocks_.size() && blocks_[b + 1].firstRow == i + 1);
  const bool lastInIndex = i + 1 == count_ || ((i + 1) & (kIndexSize - 1)) == 0;
  if (lastInBlock) {
    if (b + 1 == blocks_.size()) lastTail_ = {};
    blocks_[b].bytes.reset();
    blocks_[b].capacity = blocks_[b].used;  // nothing more goes there
  }
  if (lastInIndex) index_[i >> kIndexShift].reset();
}

void TLogDataList::Clear() {
  index_.clear();
  blocks_.clear();
  count_ = 0;
  lastTail_ = {};
  lastRead_ = {};
  blockHint_ = 0;
  ++generation_;
}
