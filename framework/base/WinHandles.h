// Single owners for native handles and COM pointers: each releases what it
// holds exactly once, in its destructor. GDI objects have theirs in
// render/GdiHandles.h.
#pragma once

#include <windows.h>

#include <utility>

namespace WUI {

// A kernel handle (file, process, thread, event, mutex, snapshot). Both null
// and INVALID_HANDLE_VALUE mean "none".
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : m_h(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : m_h(o.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        if (this != &o) Reset(o.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }
    // Hands the handle over to the caller, who then closes it.
    HANDLE Release() { return std::exchange(m_h, nullptr); }
    void Reset(HANDLE h = nullptr)
    {
        if (Valid()) ::CloseHandle(m_h);
        m_h = h;
    }
    // Closes now; false when the close fails (a write may have been lost),
    // true when nothing was held.
    bool Close()
    {
        const bool ok = !Valid() || ::CloseHandle(m_h);
        m_h = nullptr;
        return ok;
    }

private:
    HANDLE m_h = nullptr;
};

// A directory search handle from FindFirstFileW.
class FindHandle {
public:
    explicit FindHandle(HANDLE h) : m_h(h) {}
    ~FindHandle()
    {
        if (Valid()) ::FindClose(m_h);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    HANDLE Get() const { return m_h; }
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

// An open registry key.
class RegKey {
public:
    RegKey() = default;
    ~RegKey() { Close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    HKEY Get() const { return m_h; }
    // For a call that opens the key through a pointer; closes the key held.
    HKEY* Receive()
    {
        Close();
        return &m_h;
    }
    // The close's own result, so callers that report it can.
    LSTATUS Close()
    {
        LSTATUS r = ERROR_SUCCESS;
        if (m_h) r = ::RegCloseKey(m_h);
        m_h = nullptr;
        return r;
    }

private:
    HKEY m_h = nullptr;
};

// COM for the current thread for the lifetime of the object; only a
// successful CoInitialize is paired with CoUninitialize.
class ComApartment {
public:
    ComApartment() : m_hr(::CoInitialize(nullptr)) {}
    ~ComApartment()
    {
        if (SUCCEEDED(m_hr)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_hr;
};

// One reference to a COM interface, released on destruction.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    // For a call that hands out an interface through void**; releases the one held.
    void** ReceiveVoid()
    {
        Reset();
        return reinterpret_cast<void**>(&m_p);
    }
    void Reset()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// Memory the system handed out with LocalAlloc (an access list, a security
// descriptor), freed with LocalFree.
template <class T>
class LocalMemory {
public:
    LocalMemory() = default;
    ~LocalMemory() { Reset(); }
    LocalMemory(LocalMemory&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    LocalMemory& operator=(LocalMemory&& o) noexcept
    {
        if (this != &o) {
            Reset();
            m_p = std::exchange(o.m_p, nullptr);
        }
        return *this;
    }
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;

    T* Get() const { return m_p; }
    // For a call that hands out the memory through a pointer to pointer.
    T** Receive()
    {
        Reset();
        return &m_p;
    }
    void Reset()
    {
        if (m_p) ::LocalFree(m_p);
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// A memory device context that gives back what it changed: the object
// selected first is selected again, an owned bitmap is deleted, then the DC.
class MemDC {
public:
    // Compatible with dc, nothing selected yet. Invalid when it cannot be made.
    explicit MemDC(HDC dc) : MemDC(dc, HBITMAP(nullptr)) {}
    // Compatible with dc, with the bitmap (not owned) selected when given.
    MemDC(HDC dc, HBITMAP bitmap);
    // Compatible with dc, over a new bitmap of the rectangle's size (owned);
    // drawing uses the rectangle's coordinates. Invalid when either cannot be made.
    MemDC(HDC dc, const RECT& rect);
    ~MemDC() { Destroy(); }
    MemDC(const MemDC&) = delete;
    MemDC& operator=(const MemDC&) = delete;

    // A bitmap (not owned) is selected with the viewport at (0, 0) and the
    // object it replaced returned; null puts back the object selected before
    // and returns the one taken out (null when nothing was selected). An
    // owned bitmap returned stays this object's.
    HGDIOBJ SelectBitmap(HBITMAP bitmap);
    // Restores the first object, deletes the owned bitmap and the DC.
    void Destroy();

    // Null when invalid or destroyed.
    HDC Get() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    bool IsValid() const { return m_bValid; }

private:
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldObj = nullptr;  // what the DC held before our first selection
    HBITMAP m_ownedBitmap = nullptr;
    bool m_bValid = false;
};

}  // namespace WUI
