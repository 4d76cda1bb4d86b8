#pragma once

// Rows of positions one bit each, as the solver's passes read and write
// them: a row holds the states of one steps class of column 3, never more
// than 128, so a row fits in two 64-bit words. All of it is inline, since
// the passes call it billions of times.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kavelin::solver {

inline bool GetBit(const std::uint8_t* row, int i) { return (row[i >> 3] >> (i & 7) & 1) != 0; }

// Set bits of a word; the processor's own instruction is not in the
// baseline instruction set.
inline std::uint64_t CountBits(std::uint64_t x) {
  x = x - (x >> 1 & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + (x >> 2 & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return (x * 0x0101010101010101ULL) >> 56;
}

// The top bit of each of n keys, eight to a byte of `row`. Reads up to seven
// bytes past the n keys.
inline void PackTopBits(const std::uint8_t* keys, int n, std::uint8_t* row) {
  for (int byte = 0; byte * 8 < n; ++byte) {
    unsigned packed = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t eight;
      std::memcpy(&eight, keys + byte * 8, sizeof eight);
      // One bit in each byte, then a multiply gathers them in the top byte.
      eight = eight >> 7 & 0x0101010101010101ULL;
      packed = static_cast<unsigned>((eight * 0x0102040810204080ULL) >> 56);
    } else {
      for (int i = 0; i < 8; ++i) packed |= (keys[byte * 8 + i] >> 7 & 1u) << i;
    }
    if (n - byte * 8 < 8) packed &= (1u << (n - byte * 8)) - 1;
    row[byte] = static_cast<std::uint8_t>(packed);
  }
}

// A row of one steps class, one bit per position. Positions are found by
// index, not by branches, since which half a state falls in follows no
// pattern.
struct Bits {
  std::array<std::uint64_t, 2> word{};

  Bits& operator|=(const Bits& other) {
    word[0] |= other.word[0];
    word[1] |= other.word[1];
    return *this;
  }
  Bits operator|(const Bits& other) const { return {{word[0] | other.word[0], word[1] | other.word[1]}}; }
  Bits operator&(const Bits& other) const { return {{word[0] & other.word[0], word[1] & other.word[1]}}; }
  Bits operator~() const { return {{~word[0], ~word[1]}}; }
  bool Test(int i) const { return (word[i >> 6] >> (i & 63) & 1) != 0; }
  bool Any() const { return (word[0] | word[1]) != 0; }
  void SetIf(int i, bool bit) { word[i >> 6] |= static_cast<std::uint64_t>(bit) << (i & 63); }
  std::uint64_t Count() const { return CountBits(word[0]) + CountBits(word[1]); }

  // The first n positions.
  static Bits First(int n) {
    Bits bits;
    bits.word[0] = n >= 64 ? ~0ULL : (1ULL << n) - 1;
    bits.word[1] = n <= 64 ? 0 : n >= 128 ? ~0ULL : (1ULL << (n - 64)) - 1;
    return bits;
  }
  // A row of n positions in the bit packing; reads 16 bytes.
  static Bits Load(const std::uint8_t* row, int n) {
    Bits bits;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bits.word.data(), row, sizeof bits.word);
      return bits & First(n);
    }
    for (int i = 0; i < n; ++i) bits.SetIf(i, GetBit(row, i));
    return bits;
  }
  void Store(std::uint8_t* row, int n) const {
    for (int i = 0; i * 8 < n; ++i) row[i] = static_cast<std::uint8_t>(word[i >> 3] >> (8 * (i & 7)) & 0xFF);
  }
};

// The game's rules read a row of positions through these, a bit each; Not
// sets the bits past the row's end too, which callers mask off.
inline Bits And(const Bits& a, const Bits& b) { return a & b; }
inline Bits Not(const Bits& a) { return ~a; }

// Where the bits of a row of one steps class go in a row of another, for a
// fixed set of (from rank, to rank) pairs such as the moves of one distance
// into a class: applied four bits at a time from a table, since a bit may
// go to several places and several bits to one place.
class BitGather {
 public:
  void Add(int from, int to) {
    const int nibble = from / 4;
    if (nibble >= nibbles_) {
      nibbles_ = nibble + 1;
      table_.resize(16 * nibbles_);
    }
    for (int value = 0; value < 16; ++value) {
      if ((value >> (from % 4) & 1) != 0) table_[16 * nibble + value].SetIf(to, true);
    }
  }
  Bits Apply(const Bits& in) const {
    Bits out;
    const Bits* entries = table_.data();
    for (int word = 0, left = nibbles_; word < 2 && left > 0; ++word, left -= 16) {
      std::uint64_t bits = in.word[word];
      for (int nibble = std::min(left, 16); nibble > 0; --nibble, bits >>= 4, entries += 16) out |= entries[bits & 15];
    }
    return out;
  }
  bool Empty() const { return nibbles_ == 0; }

 private:
  int nibbles_ = 0;
  std::vector<Bits> table_;
};

}  // namespace kavelin::solver
