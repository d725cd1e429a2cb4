/*
 * Implements size queries and whole-frame copies for a frame that views pixel memory owned by its
 * image.
 */
#include "render/ImgFrameBuffer.h"

#include <cstring>

#include "render/PixelOps.h"

namespace WUI {

BOOL SImgFrameBuffer::GetSize(UINT* width, UINT* height)
{
    bool has = m_pixels && m_width && m_height;
    if (width) *width = has ? m_width : 0;
    if (height) *height = has ? m_height : 0;
    return has;
}

BOOL SImgFrameBuffer::CopyPixels(const RECT*, UINT, UINT size, BYTE* buffer)
{
    // The product is computed in 64 bits so it cannot wrap. For example, a 10x10 frame accepts
    // only a size of exactly 400.
    if (!m_pixels || !buffer || uint64_t(size) != uint64_t(m_width) * m_height * 4) return FALSE;
    memcpy(buffer, m_pixels, size);
    return TRUE;
}

}  // namespace WUI
