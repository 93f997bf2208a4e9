#include "platform/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/cpu_features.h"

namespace platform {
namespace {

constexpr const char* kConverterName = "windows-936-2000";

// Table value for a byte or byte pair whose conversion the table cannot vouch
// for; such input goes to ICU. Should ICU map something to U+FFFF, that entry
// just takes the ICU path as well.
constexpr char16_t kUnproven = 0xFFFF;

struct ConverterCloser {
  void operator()(UConverter* cnv) const { ucnv_close(cnv); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr cnv(ucnv_open(kConverterName, &status));
  if (U_FAILURE(status) || !cnv) throw std::runtime_error("code page 936 converter unavailable");
  return cnv;
}

// What ICU does with a byte or a byte pair seen in the converter's initial
// state. Every proven entry is a complete character that ICU maps the same way
// whatever bytes follow; everything else is left to ICU itself.
struct DecodeTable {
  bool asciiIsIdentity = true;
  std::array<bool, 256> isLead{};
  std::array<char16_t, 256> single{};
  std::array<char16_t, 0x10000> pair{};  // index lead << 8 | trail
};

// The single UTF-16 unit that `bytes` map to when they form one complete,
// mapped character; kUnproven otherwise.
char16_t ProbeCharacter(UConverter* cnv, const char* bytes, int32_t length) {
  ucnv_resetToUnicode(cnv);
  UChar out[8];
  UChar* target = out;
  const char* source = bytes;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(cnv, &target, out + 8, &source, bytes + length, nullptr, true, &status);
  if (U_FAILURE(status) || source != bytes + length || target != out + 1) return kUnproven;
  return static_cast<char16_t>(out[0]);
}

// Whether ICU holds `byte` back as the start of a longer sequence.
bool ProbeLead(UConverter* cnv, char byte) {
  ucnv_resetToUnicode(cnv);
  UChar out[8];
  UChar* target = out;
  const char* source = &byte;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(cnv, &target, out + 8, &source, &byte + 1, nullptr, false, &status);
  UErrorCode pendingStatus = U_ZERO_ERROR;
  const int32_t pending = ucnv_toUCountPending(cnv, &pendingStatus);
  return U_SUCCESS(status) && U_SUCCESS(pendingStatus) && target == out && pending == 1;
}

std::unique_ptr<DecodeTable> BuildDecodeTable() {
  auto table = std::make_unique<DecodeTable>();
  ConverterPtr cnv = OpenConverter();
  // Any callback means the table cannot vouch for that input.
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error("code page 936 converter unavailable");

  table->pair.fill(kUnproven);
  for (int lead = 0; lead < 256; ++lead) {
    const char byte = static_cast<char>(lead);
    table->isLead[lead] = ProbeLead(cnv.get(), byte);
    table->single[lead] = table->isLead[lead] ? kUnproven : ProbeCharacter(cnv.get(), &byte, 1);
    if (lead < 0x80 && table->single[lead] != lead) table->asciiIsIdentity = false;
    if (!table->isLead[lead]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      const char bytes[2] = {byte, static_cast<char>(trail)};
      table->pair[static_cast<std::size_t>(lead << 8 | trail)] =
          ProbeCharacter(cnv.get(), bytes, 2);
    }
  }
  return table;
}

const DecodeTable& GetDecodeTable() {
  static const std::unique_ptr<DecodeTable> table = BuildDecodeTable();
  return *table;
}

// One converter per thread, for the input that the table leaves to ICU and for
// encoding. Each use starts from a reset state.
UConverter* ThreadDecoder() {
  thread_local ConverterPtr cnv = OpenConverter();
  return cnv.get();
}

UConverter* ThreadEncoder() {
  thread_local ConverterPtr cnv = [] {
    ConverterPtr c = OpenConverter();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    if (U_FAILURE(status)) throw std::runtime_error("code page 936 converter unavailable");
    return c;
  }();
  return cnv.get();
}

// Output of one decode call into a string: `out` is kept at least as long as
// the fast path could need, and cut to the written length at the end (also
// when the call ends by an exception).
class StringSink {
 public:
  StringSink(std::u16string& out, std::size_t inputLength) : out_(out), pos_(out.size()) {
    out_.resize(pos_ + inputLength);
  }
  ~StringSink() { out_.resize(pos_); }
  StringSink(const StringSink&) = delete;
  StringSink& operator=(const StringSink&) = delete;
  char16_t* Reserve(std::size_t units) {
    if (out_.size() < pos_ + units) out_.resize(std::max(pos_ + units, out_.size() * 3 / 2));
    return out_.data() + pos_;
  }
  void Commit(std::size_t units) { pos_ += units; }

 private:
  std::u16string& out_;
  std::size_t pos_;
};

// Output of one decode call into a reusable buffer, which is never filled.
class BufferSink {
 public:
  BufferSink(TDecodeBuffer& buffer, std::size_t inputLength)
      : buffer_(buffer), data_(buffer.Reserve(0, inputLength)) {}
  BufferSink(const BufferSink&) = delete;
  BufferSink& operator=(const BufferSink&) = delete;
  char16_t* Reserve(std::size_t units) {
    if (buffer_.Capacity() - pos_ < units) data_ = buffer_.Reserve(pos_, pos_ + units);
    return data_ + pos_;
  }
  void Commit(std::size_t units) { pos_ += units; }
  std::u16string_view Text() const { return std::u16string_view(data_, pos_); }

 private:
  TDecodeBuffer& buffer_;
  char16_t* data_;
  std::size_t pos_ = 0;
};

// Feeds ICU the bytes from `pos` on, one at a time, until it holds nothing
// back; at the end of the input it flushes. Since ICU's streaming result equals
// its one-shot result, and the fast path only resumes where ICU is back in its
// initial state, the whole equals one plain ICU conversion.
template <typename Sink>
std::size_t DecodeWithIcu(UConverter* cnv, const char* data, std::size_t pos, std::size_t end,
                          Sink& sink) {
  constexpr std::size_t kChunk = 32;
  do {
    const bool flush = pos + 1 >= end;
    const char* source = data + pos;
    const char* sourceEnd = source + 1;
    UErrorCode status;
    do {
      UChar* start = reinterpret_cast<UChar*>(sink.Reserve(kChunk));
      UChar* target = start;
      status = U_ZERO_ERROR;
      ucnv_toUnicode(cnv, &target, start + kChunk, &source, sourceEnd, nullptr, flush, &status);
      sink.Commit(static_cast<std::size_t>(target - start));
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    if (U_FAILURE(status)) throw std::runtime_error("code page 936 conversion failed");
    ++pos;
    UErrorCode pendingStatus = U_ZERO_ERROR;
    if (ucnv_toUCountPending(cnv, &pendingStatus) == 0 && U_SUCCESS(pendingStatus)) break;
  } while (pos < end);
  return pos;
}

// Decodes `bytes` into a sink that has room for bytes.size() units already.
template <typename Sink>
void DecodeToSink(std::string_view bytes, Sink& sink) {
  const DecodeTable& table = GetDecodeTable();
  const char* const data = bytes.data();
  const std::size_t end = bytes.size();
  UConverter* icu = nullptr;
  std::size_t pos = 0;
  while (pos < end) {
    // Every fast step consumes at least one byte for one unit.
    char16_t* const dstStart = sink.Reserve(end - pos);
    char16_t* dst = dstStart;
    bool needIcu = false;
    while (pos < end) {
      const auto byte = static_cast<unsigned char>(data[pos]);
      if (byte < 0x80 && table.asciiIsIdentity) {
#if LQ_SSE2
        // Sixteen bytes widened at a step, kept up to the first non-ASCII
        // byte. The units stored beyond it lie within the room reserved, as
        // no step writes more units than it consumes bytes.
        while (pos + 16 <= end) {
          const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
          const __m128i zero = _mm_setzero_si128();
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(block, zero));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(block, zero));
          const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
          const std::size_t ascii = high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
          dst += ascii;
          pos += ascii;
          if (high != 0) break;
        }
#endif
        while (pos + 8 <= end) {
          std::uint64_t word;
          std::memcpy(&word, data + pos, 8);
          if (word & 0x8080808080808080u) break;
          for (int k = 0; k < 8; ++k) dst[k] = static_cast<unsigned char>(data[pos + k]);
          dst += 8;
          pos += 8;
        }
        while (pos < end && static_cast<unsigned char>(data[pos]) < 0x80) *dst++ = data[pos++];
        continue;
      }
      char16_t unit;
      std::size_t length;
      if (!table.isLead[byte]) {
        unit = table.single[byte];
        length = 1;
      } else if (pos + 1 < end) {
        unit = table.pair[std::size_t{byte} << 8 | static_cast<unsigned char>(data[pos + 1])];
        length = 2;
      } else {
        unit = kUnproven;  // a lead byte at the end
        length = 0;
      }
      if (unit == kUnproven) {
        needIcu = true;
        break;
      }
      *dst++ = unit;
      pos += length;
    }
    sink.Commit(static_cast<std::size_t>(dst - dstStart));
    if (needIcu) {
      if (!icu) {
        icu = ThreadDecoder();
        ucnv_resetToUnicode(icu);
      }
      pos = DecodeWithIcu(icu, data, pos, end, sink);
    }
  }
}

}  // namespace

void AppendFromAnsi(std::string_view bytes, std::u16string& out) {
  StringSink sink(out, bytes.size());
  DecodeToSink(bytes, sink);
}

char16_t* TDecodeBuffer::Reserve(std::size_t keep, std::size_t units) {
  if (units <= capacity_) return data_.get();
  const std::size_t capacity = std::max(units, capacity_ + capacity_ / 2);
  auto data = std::make_unique_for_overwrite<char16_t[]>(capacity);
  if (keep > 0) std::memcpy(data.get(), data_.get(), std::min(keep, capacity_) * sizeof(char16_t));
  data_ = std::move(data);
  capacity_ = capacity;
  return data_.get();
}

std::u16string_view DecodeAnsiInto(std::string_view bytes, TDecodeBuffer& buffer) {
  BufferSink sink(buffer, bytes.size());
  DecodeToSink(bytes, sink);
  return sink.Text();
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string text;
  AppendFromAnsi(bytes, text);
  return text;
}

void AppendToAnsi(std::u16string_view text, std::string& out) {
  if (text.empty()) return;
  UConverter* cnv = ThreadEncoder();
  ucnv_resetFromUnicode(cnv);
  const UChar* source = reinterpret_cast<const UChar*>(text.data());
  const UChar* const sourceEnd = source + text.size();
  std::size_t pos = out.size();
  // Code page 936 takes at most two bytes per UTF-16 unit; "?" takes one.
  out.resize(pos + text.size() * 2 + 16);
  UErrorCode status;
  do {
    char* start = out.data() + pos;
    char* target = start;
    status = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv, &target, out.data() + out.size(), &source, sourceEnd, nullptr, true,
                     &status);
    pos += static_cast<std::size_t>(target - start);
    if (status == U_BUFFER_OVERFLOW_ERROR) out.resize(out.size() * 2);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  out.resize(pos);
  if (U_FAILURE(status)) throw std::runtime_error("code page 936 conversion failed");
}

std::string ToAnsi(std::u16string_view text) {
  std::string bytes;
  AppendToAnsi(text, bytes);
  return bytes;
}

}  // namespace platform
