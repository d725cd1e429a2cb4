/*
 * Walks a JPEG marker stream without decoding it. It checks that each scan names tables defined
 * earlier, and it counts the entropy-coded bytes against the frame's MCU grid. Run reads the
 * segments in order: Quant and Huffman record table ids as bit masks, Frame records the components
 * and their sampling, and Scan checks each scan against the masks seen so far. Because of this, a
 * table defined only after the scan that uses it counts as missing. Both public entry points
 * return true for data that does not begin with SOI, which leaves such input to the decoder.
 */
#include "render/JpegTables.h"

namespace WUI {
namespace {

enum : uint8_t {
    kSof0 = 0xC0,  // baseline
    kSof1 = 0xC1,  // extended sequential
    kSof2 = 0xC2,  // progressive
    kDht = 0xC4,
    kRst0 = 0xD0,
    kRst7 = 0xD7,
    kSoi = 0xD8,
    kEoi = 0xD9,
    kSos = 0xDA,
    kDqt = 0xDB,
    kTem = 0x01,
};

// Covers the SOF codes C0–CF, except DHT and the two other codes in that range that carry no frame
// header.
bool IsFrame(uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != kDht && m != 0xC8 && m != 0xCC;
}

struct Component {
    uint8_t id, quant;
};

// Rounds up. For example, CeilDiv(17, 16) gives 2.
uint64_t CeilDiv(uint64_t a, uint64_t b)
{
    return (a + b - 1) / b;
}

class JpegWalk {
public:
    JpegWalk(const uint8_t* data, size_t size) : d_(data), size_(size) {}

    // Whether the scans seen hold one bit per MCU of the frame; true without a frame.
    bool ScansCanFillFrame() const
    {
        if (!framed_) return true;
        // Example: a 100x50 frame with maxH 2 and maxV 1 gives CeilDiv(100,16)=7 by
        // CeilDiv(50,8)=7, which is 49 MCUs. That needs at least 7 bytes of scan data.
        uint64_t mcus = CeilDiv(width_, 8u * maxH_) * CeilDiv(height_, 8u * maxV_);
        return scanBytes_ * 8 >= mcus;
    }

    bool Run()
    {
        // The callers have already checked SOI at bytes 0 and 1.
        pos_ = 2;
        for (;;) {
            uint8_t marker;
            // Running out of data before EOI still counts as a well-formed walk.
            if (!NextMarker(&marker)) return true;
            if (marker == kEoi) return true;
            // Restart, TEM and SOI markers stand alone and have no length field.
            if ((marker >= kRst0 && marker <= kRst7) || marker == kTem || marker == kSoi) continue;
            if (size_ - pos_ < 2) return false;
            // The big-endian length includes its own two bytes, so a length below 2 is malformed.
            size_t length = size_t(d_[pos_]) << 8 | d_[pos_ + 1];
            if (length < 2 || size_ - pos_ < length) return false;
            const uint8_t* body = d_ + pos_ + 2;
            size_t n = length - 2;
            // The position moves past the segment header before it is parsed, so SkipScanData
            // starts right at the entropy-coded data that follows SOS.
            pos_ += length;
            bool ok = true;
            if (marker == kDqt) ok = Quant(body, n);
            else if (marker == kDht) ok = Huffman(body, n);
            else if (IsFrame(marker)) ok = Frame(marker, body, n);
            else if (marker == kSos) ok = Scan(body, n) && SkipScanData();
            if (!ok) return false;
        }
    }

private:
    // The next marker code at the position, fill bytes skipped; false at the end.
    bool NextMarker(uint8_t* marker)
    {
        while (pos_ < size_ && d_[pos_] != 0xFF) ++pos_;  // stray bytes: the decoder judges them
        while (pos_ < size_ && d_[pos_] == 0xFF) ++pos_;
        if (pos_ >= size_) return false;
        *marker = d_[pos_++];
        return true;
    }

    bool Quant(const uint8_t* p, size_t n)
    {
        while (n > 0) {
            // Precision 0 means 8-bit entries (64 bytes) and precision 1 means 16-bit entries (128
            // bytes). For example, 0x13 is a 16-bit table with id 3, which takes 129 bytes.
            unsigned precision = p[0] >> 4, id = p[0] & 15;
            size_t entry = 1 + (precision ? 128 : 64);
            if (precision > 1 || id > 3 || n < entry) return false;
            // Each bit of quant_, dc_ and ac_ marks a defined table id from 0 to 3.
            quant_ |= 1u << id;
            p += entry;
            n -= entry;
        }
        return true;
    }

    bool Huffman(const uint8_t* p, size_t n)
    {
        while (n > 0) {
            if (n < 17) return false;
            unsigned cls = p[0] >> 4, id = p[0] & 15;
            if (cls > 1 || id > 3) return false;
            size_t values = 0;
            // The 16 count bytes add up to the number of code values that follow them.
            for (int i = 1; i <= 16; ++i) values += p[i];
            if (n - 17 < values) return false;
            (cls ? ac_ : dc_) |= 1u << id;
            p += 17 + values;
            n -= 17 + values;
        }
        return true;
    }

    bool Frame(uint8_t marker, const uint8_t* p, size_t n)
    {
        // Only baseline, extended sequential and progressive frames are accepted. Any other frame
        // type makes Run fail.
        if (marker != kSof0 && marker != kSof1 && marker != kSof2) return false;
        // A second frame header makes the walk fail.
        if (framed_ || n < 6) return false;
        size_t count = p[5];
        // The header is 6 fixed bytes plus 3 per component, and at most 4 components fit in
        // components_.
        if (count == 0 || count > 4 || n != 6 + 3 * count) return false;
        for (size_t i = 0; i < count; ++i) {
            // Each component entry holds its id, then one byte with the sampling factors as two
            // nibbles, then its quantisation table selector.
            components_[i] = Component{p[6 + 3 * i], uint8_t(p[8 + 3 * i])};
            unsigned h = p[7 + 3 * i] >> 4, v = p[7 + 3 * i] & 15;
            if (h > maxH_) maxH_ = h;
            if (v > maxV_) maxV_ = v;
        }
        // The frame header stores the height before the width.
        height_ = unsigned(p[1]) << 8 | p[2];
        width_ = unsigned(p[3]) << 8 | p[4];
        count_ = count;
        progressive_ = marker == kSof2;
        framed_ = true;
        return true;
    }

    bool Defined(unsigned mask, unsigned id) const { return id <= 3 && (mask >> id & 1); }

    bool Scan(const uint8_t* p, size_t n)
    {
        if (!framed_ || n < 1) return false;
        size_t count = p[0];
        if (count == 0 || n != 4 + 2 * count) return false;
        // Ss is the first byte after the component list. The high nibble of the third byte is Ah.
        unsigned start = p[1 + 2 * count], high = p[3 + 2 * count] >> 4;
        // Progressive scans: a first DC pass decodes with the DC tables, AC
        // passes with the AC tables, DC refinements with none.
        bool needDc = !progressive_ || (start == 0 && high == 0);
        bool needAc = !progressive_ || start > 0;
        for (size_t i = 0; i < count; ++i) {
            const Component* c = Find(p[1 + 2 * i]);
            unsigned dc = p[2 + 2 * i] >> 4, ac = p[2 + 2 * i] & 15;
            // A component id not declared in the frame, or a selector above 3, fails the check.
            if (!c || !Defined(quant_, c->quant)) return false;
            if ((needDc && !Defined(dc_, dc)) || (needAc && !Defined(ac_, ac))) return false;
        }
        return true;
    }

    const Component* Find(uint8_t id) const
    {
        for (size_t i = 0; i < count_; ++i)
            if (components_[i].id == id) return &components_[i];
        return nullptr;
    }

    // Moves past the entropy-coded data to the marker that ends it: a 0xFF
    // followed by neither a stuffed 0 nor a restart marker.
    bool SkipScanData()
    {
        const size_t start = pos_;
        // 0xFF 0xFF is treated as fill, so the scan continues past it.
        for (; pos_ + 1 < size_; ++pos_) {
            if (d_[pos_] != 0xFF) continue;
            uint8_t next = d_[pos_ + 1];
            if (next == 0 || (next >= kRst0 && next <= kRst7) || next == 0xFF) continue;
            break;
        }
        // If no terminating marker is found, the position moves to the end of the data. NextMarker
        // then finds nothing, and Run returns true.
        if (pos_ + 1 >= size_) pos_ = size_;
        scanBytes_ += pos_ - start;
        return true;
    }

    const uint8_t* d_;
    size_t size_;
    size_t pos_ = 0;
    unsigned quant_ = 0, dc_ = 0, ac_ = 0;
    Component components_[4] = {};
    size_t count_ = 0;
    bool framed_ = false, progressive_ = false;
    unsigned width_ = 0, height_ = 0;
    unsigned maxH_ = 1, maxV_ = 1;  // sampling factors; 0 would not be one
    uint64_t scanBytes_ = 0;        // entropy-coded bytes of every scan
};

}  // namespace

bool JpegScansUseDefinedTables(const uint8_t* data, size_t size)
{
    // Input that is not JPEG passes, because this check only judges JPEG streams.
    if (!data || size < 2 || data[0] != 0xFF || data[1] != kSoi) return true;
    return JpegWalk(data, size).Run();
}

bool JpegDataCanFillImage(const uint8_t* data, size_t size)
{
    if (!data || size < 2 || data[0] != 0xFF || data[1] != kSoi) return true;
    JpegWalk walk(data, size);
    walk.Run();  // a malformed stream is the tables check's to refuse
    // The byte count covers the scans read before any failure.
    return walk.ScansCanFillFrame();
}

}  // namespace WUI
