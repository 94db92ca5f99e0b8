// Little-endian values, as the catalogue and the screen library store them:
// two bytes, and the four of the screen library's notes trailer.
#ifndef VARNELLE_TEXT_LITTLE_ENDIAN_H_
#define VARNELLE_TEXT_LITTLE_ENDIAN_H_

#include <cstdint>
#include <string>

namespace varnelle {

// The value stored in bytes[0] (low) and bytes[1] (high).
inline constexpr uint16_t ReadLe16(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline uint16_t ReadLe16(const char* bytes) { return ReadLe16(reinterpret_cast<const uint8_t*>(bytes)); }

inline constexpr void WriteLe16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>(value >> 8);
}
inline void WriteLe16(char* out, uint16_t value) { WriteLe16(reinterpret_cast<uint8_t*>(out), value); }

inline void AppendLe16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value & 0xFF));
  out->push_back(static_cast<char>(value >> 8));
}

// The value stored in bytes[0] (lowest) to bytes[3] (highest).
inline constexpr uint32_t ReadLe32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

template <typename Bytes>
void AppendLe32(Bytes* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<typename Bytes::value_type>((value >> (8 * i)) & 0xFF));
}

}  // namespace varnelle

#endif  // VARNELLE_TEXT_LITTLE_ENDIAN_H_
