/*
 * Decodes images, animations included, through the flat GDI+ API into premultiplied 32-bit BGRA
 * frames, and saves bitmaps through GDI+ encoders. The loaders turn a file or a private memory
 * copy into a GDI+ bitmap and hand it to Decode. Decode owns and disposes that bitmap, sizes one
 * buffer for all frames and points each frame into it. The decoder factory starts GDI+ when built
 * and shuts it down when destroyed, so it must outlive every GDI+ call made here.
 */
#include "render/SImgDecoder_GDIP.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <objidl.h>
#include <gdiplus.h>

#include "render/IRenderObj.h"
#include "render/PixelOps.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace WUI {
namespace {

// Frame dimension used both to count the frames and to select the active one.
const GUID kFrameDimensionTime = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

// Disposes the held GDI+ bitmap on every exit from the scope that owns it.
struct GpImageHolder {
    GpBitmap* bitmap = nullptr;
    ~GpImageHolder()
    {
        if (bitmap) GdipDisposeImage(bitmap);
    }
};

// Releases the held COM interface when the scope ends.
struct ComRelease {
    IUnknown* p;
    ~ComRelease()
    {
        if (p) p->Release();
    }
};

// The raw frame-delay property (one 32-bit value per frame); empty when missing.
std::vector<UINT> ReadDelayValues(GpImage* image)
{
    std::vector<UINT> values;
    UINT size = 0;
    if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Ok || size < sizeof(PropertyItem))
        return values;
    std::vector<BYTE> buf(size);
    PropertyItem* item = reinterpret_cast<PropertyItem*>(buf.data());
    if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Ok || !item->value) return values;
    // Only the bytes past the item header can hold values, so the declared length is capped by
    // them; a length of 12 with room gives three values.
    size_t avail = size - sizeof(PropertyItem);
    size_t n = std::min<size_t>(item->length, avail) / 4;
    values.resize(n);
    memcpy(values.data(), item->value, n * 4);
    return values;
}

bool LockFrame(GpBitmap* bmp, UINT w, UINT h, BYTE* out)
{
    GpRect rc(0, 0, INT(w), INT(h));
    BitmapData data{};
    // GDI+ converts to 32-bit ARGB during the lock; rows are copied one by one because Stride may
    // differ from w * 4.
    if (GdipBitmapLockBits(bmp, &rc, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) return false;
    for (UINT y = 0; y < h; ++y)
        memcpy(out + size_t(y) * w * 4, static_cast<BYTE*>(data.Scan0) + ptrdiff_t(y) * data.Stride, size_t(w) * 4);
    GdipBitmapUnlockBits(bmp, &data);
    PremultiplyBgra(out, size_t(w) * h);
    return true;
}

}  // namespace

// Each raw value is clamped to at least 10 and at most 0x7FFFFFF before being multiplied by ten,
// so the product stays within int; frames without a value get 100. Example: values {5, 20} for
// three frames give {100, 200, 100}.
std::vector<int> GifFrameDelays(const UINT* values, size_t valueCount, size_t frameCount)
{
    std::vector<int> delays(frameCount, 100);
    for (size_t i = 0; i < frameCount && i < valueCount; ++i)
        delays[i] = 10 * int(std::max<UINT>(std::min<UINT>(values[i], 0x7FFFFFF), 10));
    return delays;
}

int SImgX_GDIP::Decode(void* gp)
{
    // From here the holder owns the bitmap and disposes it on every return, the early ones
    // included.
    GpImageHolder holder;
    holder.bitmap = static_cast<GpBitmap*>(gp);
    m_frames.clear();
    m_pixels.clear();
    UINT w = 0, h = 0, count = 0;
    if (GdipGetImageWidth(holder.bitmap, &w) != Ok || GdipGetImageHeight(holder.bitmap, &h) != Ok) return 0;
    // A failed or zero frame count is treated as one still frame.
    if (GdipImageGetFrameCount(holder.bitmap, &kFrameDimensionTime, &count) != Ok || count == 0) count = 1;
    // The size covers all frames together; zero refuses the image before any buffer is allocated.
    uint64_t bytes = ImageBytes(w, h, count);
    if (bytes == 0) return 0;
    std::vector<int> delays(1, 0);
    if (count > 1) {
        std::vector<UINT> values = ReadDelayValues(holder.bitmap);
        delays = GifFrameDelays(values.data(), values.size(), count);
    }
    try {
        // The buffer is sized once, before any frame points into it; resizing it later would leave
        // the frames pointing at freed memory.
        m_pixels.resize(size_t(bytes));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    size_t frameBytes = size_t(w) * h * 4;
    for (UINT i = 0; i < count; ++i) {
        // Frame selection is skipped for a still image.
        if (count > 1 && GdipImageSelectActiveFrame(holder.bitmap, &kFrameDimensionTime, i) != Ok) break;
        if (!LockFrame(holder.bitmap, w, h, m_pixels.data() + frameBytes * i)) break;
        m_frames.emplace_back(m_pixels.data() + frameBytes * i, w, h, delays[i]);
    }
    // All or nothing: when any frame fails, no frame is kept.
    if (m_frames.size() != count) {
        m_frames.clear();
        m_pixels.clear();
    }
    return int(m_frames.size());
}

int SImgX_GDIP::LoadFromMemory(const void* data, size_t size)
{
    m_frames.clear();
    if (!data || size == 0 || size > ImageLimits::kMaxBytes) return 0;
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, size);
    if (!mem) return 0;
    // GDI+ reads from a private copy, so the caller's buffer need not outlive the call.
    memcpy(mem, data, size);
    IStream* stream = nullptr;
    // With TRUE the stream frees mem when it is released; mem is freed here only when no stream
    // could be made.
    if (FAILED(CreateStreamOnHGlobal(mem, TRUE, &stream))) {
        GlobalFree(mem);
        return 0;
    }
    // The release runs after Decode has returned, so the stream outlives the bitmap read from it.
    ComRelease release{stream};
    GpBitmap* bmp = nullptr;
    if (GdipCreateBitmapFromStream(stream, &bmp) != Ok || !bmp) return 0;
    return Decode(bmp);
}

int SImgX_GDIP::LoadFromFileA(LPCSTR path)
{
    wchar_t wide[MAX_PATH];
    // The ANSI path is converted into a MAX_PATH buffer; a failed conversion gives 0.
    return ImgFiles::AnsiToWidePath(path, wide) ? LoadFromFileW(wide) : 0;
}

int SImgX_GDIP::LoadFromFileW(LPCWSTR path)
{
    m_frames.clear();
    GpBitmap* bmp = nullptr;
    if (!path || GdipCreateBitmapFromFile(path, &bmp) != Ok || !bmp) return 0;
    return Decode(bmp);
}

SImgDecoderFactory_GDIP::SImgDecoderFactory_GDIP()
{
    GdiplusStartupInput input;
    GdiplusStartup(&m_token, &input, nullptr);
}

SImgDecoderFactory_GDIP::~SImgDecoderFactory_GDIP()
{
    // Shutdown is skipped when no startup token was set.
    if (m_token) GdiplusShutdown(m_token);
}

// The result is TRUE in every case; *out is null when allocation fails.
BOOL SImgDecoderFactory_GDIP::CreateImgX(IImgX** out)
{
    *out = new (std::nothrow) SImgX_GDIP();
    return TRUE;
}

HRESULT SImgDecoderFactory_GDIP::SaveImage(IBitmap* bitmap, LPCWSTR path, const GUID* format)
{
    if (!bitmap || !path || !format) return E_INVALIDARG;
    UINT count = 0, size = 0;
    // GDI+ reports the encoder count and the byte size of the whole list, strings included, which
    // the buffer below holds.
    if (GdipGetImageEncodersSize(&count, &size) != Ok) return E_FAIL;
    std::vector<BYTE> buf;
    try {
        buf.resize(size);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    ImageCodecInfo* codecs = reinterpret_cast<ImageCodecInfo*>(buf.data());
    if (size == 0 || GdipGetImageEncoders(count, size, codecs) != Ok) return E_FAIL;
    const ImageCodecInfo* codec = nullptr;
    // The first encoder whose format matches is used; no match gives E_FAIL.
    for (UINT i = 0; i < count && !codec; ++i)
        if (IsEqualGUID(codecs[i].FormatID, *format)) codec = &codecs[i];
    if (!codec) return E_FAIL;
    UINT w = bitmap->Width(), h = bitmap->Height();
    if (ImageBytes(w, h) == 0) return E_INVALIDARG;
    BYTE* bits = static_cast<BYTE*>(bitmap->LockPixelBits());
    GpBitmap* gp = nullptr;
    HRESULT hr = E_FAIL;
    // The GDI+ bitmap wraps the locked pixels in place as premultiplied ARGB with a packed stride
    // of w * 4, so it is disposed before the pixels are unlocked.
    if (bits && GdipCreateBitmapFromScan0(INT(w), INT(h), INT(w * 4), PixelFormat32bppPARGB, bits, &gp) == Ok) {
        if (GdipSaveImageToFile(gp, path, &codec->Clsid, nullptr) == Ok) hr = S_OK;
        GdipDisposeImage(gp);
    }
    bitmap->UnlockPixelBits(bits);
    return hr;
}

}  // namespace WUI
