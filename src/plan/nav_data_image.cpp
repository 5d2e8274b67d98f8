// Writing and reading the navigation data index's bytes.
#include "plan/nav_data_image.h"

#include <cstring>

namespace {

// Turns a NavData into one string of bytes and back. NavDataImage appends the header, the stamp,
// the records and then the look-up arrays through an ImageWriter, and fills in length and checksum
// last. ReadNavDataImage tests the header, the sum and the stamp before an ImageReader walks the
// rest in the same order. Nothing in the bytes names a field, so each writing step must match its
// reading step in order and width, and a change to one needs the same change in the other and a
// new kNavIndexVersion.
constexpr char kMagic[8] = {'A', 'D', 'V', 'N', 'A', 'V', 'I', 'X'};
// Stored like any other number, so a machine of the opposite byte order reads it back as
// 0x04030201 and refuses the image.
constexpr uint32_t kByteOrder = 0x01020304;
// magic, version, byte order, total length, checksum, stamp length
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 4;
// The sum's offset: 8 of magic, 4 of version, 4 of byte order and 8 of total length come before
// it.
constexpr size_t kChecksumAt = 24;

// ---- writing ----

struct ImageWriter {
    std::string bytes;
    // Copies the value as it lies in memory, so T alone sets the width in the image. Callers name
    // int32_t for plain int fields to match what the reader asks for.
    template <typename T>
    void number(T value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    // The length goes first, so a text may hold any byte and needs no terminator; an empty one
    // takes 4 bytes.
    void text(const std::string& s) {
        number(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    void count(size_t n) { number(static_cast<uint32_t>(n)); }
    void order(const std::vector<uint32_t>& v) {
        count(v.size());
        // The whole array goes in as one block, which the reader copies back the same way.
        if (!v.empty()) bytes.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(uint32_t));
    }
};

// ReadAirport mirrors this field for field. Each of the three lists is preceded by its count, and
// a runway is always two ends, so its ends need no count.
void WriteAirport(ImageWriter* w, const Airport& a) {
    w->text(a.ident);
    w->text(a.name);
    w->number<int32_t>(a.elevationFeet);
    w->number(a.latitude);
    w->number(a.longitude);
    w->number<int32_t>(a.line);
    w->count(a.runways.size());
    for (const RunwayEnds& r : a.runways)
        for (int k = 0; k < 2; ++k) {
            w->text(r.name[k]);
            w->number(r.latitude[k]);
            w->number(r.longitude[k]);
            w->number(r.displaced[k]);
        }
    w->count(a.frequencies.size());
    for (const AirportFrequency& f : a.frequencies) {
        w->number<int32_t>(f.row);
        w->number<int32_t>(f.frequency);
        w->text(f.name);
    }
    w->count(a.useRows.size());
    for (const AirportUseRow& u : a.useRows) {
        w->number<int32_t>(u.row);
        w->text(u.text);
    }
}

// Fixed-width numbers first, then four texts: 56 bytes when all the texts are empty. ReadNavaid
// takes them in this order.
void WriteNavaid(ImageWriter* w, const Navaid& n) {
    w->number<int32_t>(n.row);
    w->number(n.latitude);
    w->number(n.longitude);
    w->number<int32_t>(n.elevationFeet);
    w->number<int32_t>(n.frequency);
    w->number<int32_t>(n.range);
    w->number(n.bearing);
    w->text(n.ident);
    w->text(n.airport);
    w->text(n.runway);
    w->text(n.name);
}

// ---- reading: every step checked against the end, so that no byte outside is read ----

struct ImageReader {
    // at never passes end: each step compares what is left before moving, so end - at is never
    // negative and its cast to size_t holds.
    const unsigned char* at;
    const unsigned char* end;
    // Once false it stays false. Readers can therefore run on through a record and test it
    // afterwards, getting zeros, empty texts or meaningless values meanwhile.
    bool ok = true;

    template <typename T>
    T number() {
        T value{};
        if (static_cast<size_t>(end - at) < sizeof value) {
            ok = false;
            return value;
        }
        // Texts of any length come before the numbers, so at may be unaligned; memcpy reads it
        // where a cast pointer could not.
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    void text(std::string* s) {
        uint32_t length = number<uint32_t>();
        if (!ok || static_cast<size_t>(end - at) < length) {
            ok = false;
            return;
        }
        // The characters are copied, so the records outlive the mapping the bytes came from.
        s->assign(reinterpret_cast<const char*>(at), length);
        at += length;
    }
    // A count of records, each at least minBytes long: a count the rest cannot hold is damage.
    size_t count(size_t minBytes) {
        uint32_t n = number<uint32_t>();
        // Stops a damaged count before the caller resizes a vector to it. With 100 bytes left and
        // minBytes 20, a count of 5 passes and 6 fails. Dividing the rest avoids a product that
        // might overflow.
        if (ok && static_cast<size_t>(end - at) / minBytes < n) ok = false;
        return ok ? n : 0;
    }
    // Reads an array that must have exactly expected entries, each below limit, so that the
    // look-ups can use the entries as subscripts without testing them.
    void order(std::vector<uint32_t>* v, size_t expected, size_t limit) {
        size_t n = count(sizeof(uint32_t));
        if (!ok || n != expected) {
            ok = false;
            return;
        }
        v->resize(n);
        if (n > 0) std::memcpy(v->data(), at, n * sizeof(uint32_t));
        at += n * sizeof(uint32_t);
        for (uint32_t i : *v)
            if (i >= limit) ok = false;
    }
};

void ReadAirport(ImageReader* r, Airport* a) {
    r->text(&a->ident);
    r->text(&a->name);
    a->elevationFeet = r->number<int32_t>();
    a->latitude = r->number<double>();
    a->longitude = r->number<double>();
    a->line = r->number<int32_t>();
    // Each end takes at least 28 bytes: 4 for the length of its name and 24 for three doubles.
    a->runways.resize(r->count(2 * 28));
    for (RunwayEnds& rw : a->runways)
        for (int k = 0; k < 2; ++k) {
            r->text(&rw.name[k]);
            rw.latitude[k] = r->number<double>();
            rw.longitude[k] = r->number<double>();
            rw.displaced[k] = r->number<double>();
        }
    a->frequencies.resize(r->count(12));
    for (AirportFrequency& f : a->frequencies) {
        f.row = r->number<int32_t>();
        f.frequency = r->number<int32_t>();
        r->text(&f.name);
    }
    a->useRows.resize(r->count(8));
    for (AirportUseRow& u : a->useRows) {
        u.row = r->number<int32_t>();
        r->text(&u.text);
    }
}

void ReadNavaid(ImageReader* r, Navaid* n) {
    n->row = r->number<int32_t>();
    n->latitude = r->number<double>();
    n->longitude = r->number<double>();
    n->elevationFeet = r->number<int32_t>();
    n->frequency = r->number<int32_t>();
    n->range = r->number<int32_t>();
    n->bearing = r->number<double>();
    r->text(&n->ident);
    r->text(&n->airport);
    r->text(&n->runway);
    r->text(&n->name);
}

bool ReadRecords(ImageReader* r, NavData* d) {
    // The minimum only has to be no larger than the smallest record. An airport with no texts or
    // lists takes 44 bytes, so 36 never refuses a good count.
    d->airports.resize(r->count(36));
    for (Airport& a : d->airports) {
        // Tests the record before, so damage ends the loop early; the last record is covered by
        // the return value.
        if (!r->ok) return false;
        ReadAirport(r, &a);
    }
    d->navaids.resize(r->count(52));
    for (Navaid& n : d->navaids) {
        if (!r->ok) return false;
        ReadNavaid(r, &n);
    }
    d->fixes.resize(r->count(20));
    for (Fix& f : d->fixes) {
        if (!r->ok) return false;
        r->text(&f.ident);
        f.latitude = r->number<double>();
        f.longitude = r->number<double>();
    }
    d->airwaySegments.resize(r->count(44));
    for (AirwaySegment& s : d->airwaySegments) {
        if (!r->ok) return false;
        r->text(&s.fromIdent);
        r->text(&s.toIdent);
        s.fromLatitude = r->number<double>();
        s.fromLongitude = r->number<double>();
        s.toLatitude = r->number<double>();
        s.toLongitude = r->number<double>();
        r->text(&s.name);
    }
    return r->ok;
}

// Must follow ReadRecords, since the sizes of the record vectors are what the orders are checked
// against.
bool ReadLookups(ImageReader* r, NavData* d) {
    r->order(&d->airportOrder, d->airports.size(), d->airports.size());
    r->order(&d->navaidOrder, d->navaids.size(), d->navaids.size());
    r->order(&d->fixOrder, d->fixes.size(), d->fixes.size());
    r->order(&d->segmentOrder, d->airwaySegments.size(), d->airwaySegments.size());
    const size_t cells = size_t{kGridRows} * kGridColumns;
    // One entry more than there are cells, so that the last cell has an end too. The entries are
    // offsets whose bound is not known yet, hence the wide limit.
    r->order(&d->cellStart, cells + 1, UINT32_MAX);
    if (!r->ok) return false;
    // The last offset is the number of grid members. back() needs the test above, as a failed read
    // may leave cellStart empty.
    size_t members = d->cellStart.back();
    r->order(&d->cellAirports, members, d->airports.size());
    // Starting at 0 and never falling, with the last offset equal to the member count, puts every
    // cell's range inside cellAirports. AirportsNearBox relies on that.
    if (!r->ok || d->cellStart.front() != 0) return false;
    for (size_t c = 0; c < cells; ++c)
        if (d->cellStart[c] > d->cellStart[c + 1]) return false;
    // Bytes left over mean that the layout was not the expected one.
    return r->at == r->end;
}

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotate(uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

}  // namespace

// NavIndexPath also names the index file by this sum, so changing the arithmetic changes the file
// names as well as the stored sums.
uint64_t NavImageChecksum(const unsigned char* bytes, size_t size) {
    // Four lanes of 64-bit words, multiplied and rotated (the rounds of the xxHash
    // family): fast enough to check the whole index at every start.
    const uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t lane[4] = {kP1, kP2, kP1 ^ kP2, ~kP1};
    size_t i = 0;
    // Whole blocks of 32 bytes only. Of 70 bytes, two rounds take 64 and the byte loop further
    // down takes the last 6.
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, bytes + i + 8 * k, 8);
            lane[k] = Rotate(lane[k] + w * kP2, 31) * kP1;
        }
    uint64_t h = Rotate(lane[0], 1) + Rotate(lane[1], 7) + Rotate(lane[2], 12) + Rotate(lane[3], 18) + size;
    for (; i < size; ++i) h = Rotate(h ^ (bytes[i] * kP1), 11) * kP2;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    return h;
}

std::string NavDataImage(const NavData& data, const std::string& stamp) {
    ImageWriter w;
    w.bytes.append(kMagic, sizeof kMagic);
    w.number(kNavIndexVersion);
    w.number(kByteOrder);
    // Zeros hold the places at offsets 16 and 24 until the whole image is there to be measured.
    w.number<uint64_t>(0);  // total length, filled in below
    w.number<uint64_t>(0);  // checksum
    w.number(static_cast<uint32_t>(stamp.size()));
    w.bytes += stamp;
    w.count(data.airports.size());
    for (const Airport& a : data.airports) WriteAirport(&w, a);
    w.count(data.navaids.size());
    for (const Navaid& n : data.navaids) WriteNavaid(&w, n);
    w.count(data.fixes.size());
    for (const Fix& f : data.fixes) {
        w.text(f.ident);
        w.number(f.latitude);
        w.number(f.longitude);
    }
    w.count(data.airwaySegments.size());
    for (const AirwaySegment& s : data.airwaySegments) {
        w.text(s.fromIdent);
        w.text(s.toIdent);
        w.number(s.fromLatitude);
        w.number(s.fromLongitude);
        w.number(s.toLatitude);
        w.number(s.toLongitude);
        w.text(s.name);
    }
    w.order(data.airportOrder);
    w.order(data.navaidOrder);
    w.order(data.fixOrder);
    w.order(data.segmentOrder);
    w.order(data.cellStart);
    w.order(data.cellAirports);
    uint64_t total = w.bytes.size();
    std::memcpy(&w.bytes[16], &total, 8);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(w.bytes.data());
    // The sum starts at offset 32, with the stamp length, so it covers neither itself nor the
    // fields before it. Those are compared one by one on reading.
    uint64_t sum = NavImageChecksum(base + kHeaderBytes - 4, w.bytes.size() - (kHeaderBytes - 4));
    std::memcpy(&w.bytes[kChecksumAt], &sum, 8);
    return w.bytes;
}

namespace {

bool ReadImage(const unsigned char* bytes, size_t size, const std::string& stamp, NavData* data, std::string* why) {
    // The size test comes first, as all the reads at fixed offsets below need a full header.
    if (size < kHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        *why = "it is not an index";
        return false;
    }
    uint32_t version, order, stampLength;
    uint64_t total, sum;
    std::memcpy(&version, bytes + 8, 4);
    std::memcpy(&order, bytes + 12, 4);
    std::memcpy(&total, bytes + 16, 8);
    std::memcpy(&sum, bytes + kChecksumAt, 8);
    std::memcpy(&stampLength, bytes + 32, 4);
    // Tested before length and sum, so an index of another version is reported as such and not as
    // damaged.
    if (version != kNavIndexVersion || order != kByteOrder) {
        *why = "it was built by another version";
        return false;
    }
    if (total != size || NavImageChecksum(bytes + kHeaderBytes - 4, size - (kHeaderBytes - 4)) != sum) {
        *why = "it is damaged";
        return false;
    }
    // Equal lengths alone do not show that the stamp fits in the image; the middle test keeps
    // memcmp inside the bytes.
    if (stampLength != stamp.size() || size - kHeaderBytes < stampLength ||
        std::memcmp(bytes + kHeaderBytes, stamp.data(), stamp.size()) != 0) {
        *why = "the data files changed";
        return false;
    }
    ImageReader r{bytes + kHeaderBytes + stampLength, bytes + size};
    if (!ReadRecords(&r, data) || !ReadLookups(&r, data)) {
        *data = NavData();
        *why = "it is damaged";
        return false;
    }
    return true;
}

}  // namespace

// Empties *data on every failure, so the caller can go on to load the data files into it.
bool ReadNavDataImage(const unsigned char* bytes, size_t size, const std::string& stamp, NavData* data,
                      std::string* why) {
    *why = "";
    if (ReadImage(bytes, size, stamp, data, why)) return true;
    *data = NavData();
    return false;
}
