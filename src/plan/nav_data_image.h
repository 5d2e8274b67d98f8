// The navigation data index as bytes: every record the loaders keep, the look-up orders
// and the airports' grid, behind a header that tells whether the bytes can be trusted.
#pragma once

#include <cstdint>
#include <string>

#include "plan/nav_data.h"

// Raise when the records, the loaders' rules or the layout change: an index of another
// version is never read, but built again.
constexpr uint32_t kNavIndexVersion = 1;

// The image of data: a header (magic, version, byte order, total length, checksum of
// everything after it), stamp (what the index was built from, compared on reading), then
// the records. Numbers in the machine's byte order, which the header records.
std::string NavDataImage(const NavData& data, const std::string& stamp);

// Reads an image back into *data (which must be empty). False with *why one phrase when
// the bytes are not an index of this version, are damaged or cut short, or were built
// from another stamp; *data is then left empty.
bool ReadNavDataImage(const unsigned char* bytes, size_t size, const std::string& stamp, NavData* data,
                      std::string* why);

// The checksum the header holds, over size bytes.
uint64_t NavImageChecksum(const unsigned char* bytes, size_t size);
