// The mapping tables of the multibyte converters (generated into conv_tables.cpp by
// tools/gen/conv_tables.py). An entry of 0 has no partner: the converter writes its
// replacement character.
#pragma once

#include <cstdint>

namespace zunt::conv::tables {

extern const uint8_t kAsciiToHost[128];
extern const uint8_t kKanaToHost[63];
extern const uint8_t kHostToSjisByte[256];
extern const uint8_t kHostToAscii[256];
extern const uint8_t kDbcsTo930[256];
extern const uint8_t k930ToDbcs[256];
extern const uint16_t kSjisToHost1[1120];
extern const uint16_t kSjisToHost2[6000];
extern const uint16_t kSjisToHost3[2672];
extern const uint16_t kSjisToHost4[3079];
extern const uint16_t kHostToSjis[10052];
extern const uint16_t kKscToHost[7520];
extern const uint16_t kHostToKsc41[185];
extern const uint16_t kHostToKsc42[185];
extern const uint16_t kHangulHost[2368];
extern const uint16_t kHangulKsc[2368];
extern const uint16_t kHostToKscHanja[4584];
extern const uint16_t kCnsToBig5P1[5922];
extern const uint16_t kCnsToBig5P2[7708];
extern const uint16_t kBig5ToCns[13659];

}  // namespace zunt::conv::tables
