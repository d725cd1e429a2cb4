/*
 * Checks the RAII wrappers for kernel handles, find handles, registry keys, COM pointers,
 * LocalAlloc memory and memory device contexts. After each wrapper operation, the tests ask the
 * system whether a handle is still open. IsOpen relies on GetHandleInformation failing for a
 * closed handle, and NewEvent makes a manual-reset, unsignaled event for a wrapper to own. Each
 * test follows one wrapper through construction, Reset or Receive, moves and Close, and shows that
 * it closes what it holds and holds nothing afterwards.
 */
#include "base/WinHandles.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>

using namespace WUI;

namespace {

// True while the process still has the handle open.
bool IsOpen(HANDLE h)
{
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != FALSE;
}

HANDLE NewEvent()
{
    // The event's state is never used; only the handle matters.
    return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

}  // namespace

TEST(UniqueHandleTest, ClosesWhatItHoldsOnce)
{
    HANDLE event = NewEvent();
    ASSERT_TRUE(IsOpen(event));
    {
        // Construction alone takes ownership, so leaving the scope closes the event.
        UniqueHandle owner(event);
    }
    EXPECT_FALSE(IsOpen(event)) << "closed by the destructor";

    HANDLE first = NewEvent(), second = NewEvent();
    UniqueHandle owner(first);
    owner.Reset(second);
    EXPECT_FALSE(IsOpen(first)) << "Reset closes the old handle";
    EXPECT_TRUE(IsOpen(second));
    // Release hands the handle back without closing it and leaves the owner empty, so the caller
    // must close the handle, as the next line does.
    EXPECT_EQ(owner.Release(), second);
    EXPECT_FALSE(owner.Valid());
    EXPECT_TRUE(IsOpen(second)) << "a released handle is the caller's";
    ::CloseHandle(second);
}

TEST(UniqueHandleTest, MovesLeaveTheSourceEmpty)
{
    HANDLE event = NewEvent();
    UniqueHandle a(event);
    // Move construction and move assignment both transfer the handle without closing it: each
    // source reports invalid, and the destination still holds the same open event.
    UniqueHandle b(std::move(a));
    EXPECT_FALSE(a.Valid());
    EXPECT_EQ(b.Get(), event);
    UniqueHandle c;
    c = std::move(b);
    EXPECT_FALSE(b.Valid());
    EXPECT_EQ(c.Get(), event);
    EXPECT_TRUE(IsOpen(event));
    EXPECT_TRUE(c.Close());
    EXPECT_FALSE(IsOpen(event));
}

TEST(UniqueHandleTest, CloseReportsItsResult)
{
    struct Case {
        const char* what;
        HANDLE handle;
        bool valid;
        bool closed;
    } cases[] = {
        {"null holds nothing", nullptr, false, true},
        {"INVALID_HANDLE_VALUE holds nothing", INVALID_HANDLE_VALUE, false, true},
        {"an open event", NewEvent(), true, true},
        {"a value that is no handle", reinterpret_cast<HANDLE>(0x7FFFFFF0), true, false},
    };
    // null and INVALID_HANDLE_VALUE both count as empty, so Close has nothing to do and returns
    // true. The last value is held as valid, but Close reports false because the system refuses
    // it. Whatever the result, the wrapper is empty afterwards and a second Close succeeds.
    for (const Case& c : cases) {
        UniqueHandle owner(c.handle);
        EXPECT_EQ(owner.Valid(), c.valid) << c.what;
        EXPECT_EQ(owner.Close(), c.closed) << c.what;
        EXPECT_FALSE(owner.Valid()) << c.what << ": nothing held after Close";
        EXPECT_TRUE(owner.Close()) << c.what << ": a second Close has nothing to close";
    }
}

TEST(FindHandleTest, ValidOnlyForAnOpenSearch)
{
    WIN32_FIND_DATAW data;
    wchar_t pattern[MAX_PATH];
    // MAX_PATH - 3 leaves room for the two characters appended below plus the terminator.
    ASSERT_GT(::GetSystemDirectoryW(pattern, MAX_PATH - 3), 0u);
    wcscat(pattern, L"\\*");
    FindHandle found(::FindFirstFileW(pattern, &data));
    EXPECT_TRUE(found.Valid());
    // FindNextFileW needs the raw search handle, which Get returns without giving up ownership.
    EXPECT_TRUE(::FindNextFileW(found.Get(), &data));

    FindHandle none(::FindFirstFileW(L"Z:\\no such folder here\\*", &data));
    // A failed FindFirstFileW returns INVALID_HANDLE_VALUE, which the wrapper reports as not
    // valid.
    EXPECT_FALSE(none.Valid());
}

TEST(RegKeyTest, ReceiveAndCloseReleaseTheKey)
{
    RegKey key;
    EXPECT_EQ(key.Close(), ERROR_SUCCESS) << "nothing held";
    // Receive gives RegOpenKeyExW the address of the wrapper's own slot, so the wrapper owns the
    // opened key at once.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
    const HKEY first = key.Get();
    ASSERT_NE(first, nullptr);
    // A second Receive closes the key already held and clears the slot before handing it out, as
    // the failing query on the old key confirms.
    HKEY* slot = key.Receive();
    EXPECT_EQ(*slot, nullptr);
    DWORD subkeys = 0;
    EXPECT_NE(::RegQueryInfoKeyW(first, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_SUCCESS)
        << "Receive closed the key held before";
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, slot), ERROR_SUCCESS);
    EXPECT_NE(key.Get(), nullptr);
    // Close returns a registry status code, which is ERROR_SUCCESS both when nothing is held and
    // after a real close.
    EXPECT_EQ(key.Close(), ERROR_SUCCESS);
    EXPECT_EQ(key.Get(), nullptr);
}

namespace {

// A COM object that counts what it is given back.
struct CountedUnknown : IUnknown {
    // The count starts at 1 like a newly created COM object, so a single Release from the wrapper
    // brings it to 0.
    int refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

}  // namespace

TEST(ComRefTest, ReleasesItsOneReference)
{
    CountedUnknown first, second;
    {
        ComRef<IUnknown> ref;
        *ref.ReceiveVoid() = static_cast<IUnknown*>(&first);
        // Storing &first through ReceiveVoid gives the wrapper first's one reference without an
        // AddRef.
        EXPECT_EQ(ref.Get(), &first);
        *ref.ReceiveVoid() = static_cast<IUnknown*>(&second);
        EXPECT_EQ(first.refs, 0) << "ReceiveVoid released the one held";
        EXPECT_EQ(second.refs, 1);
    }
    EXPECT_EQ(second.refs, 0) << "released by the destructor";
}

TEST(LocalMemoryTest, FreesWhatTheSystemHandedOut)
{
    LocalMemory<wchar_t> text;
    EXPECT_EQ(text.Get(), nullptr);
    *text.Receive() = static_cast<wchar_t*>(::LocalAlloc(LMEM_FIXED, 64));
    wchar_t* first = text.Get();
    ASSERT_NE(first, nullptr);
    // Moving transfers the LocalAlloc block and leaves text empty, so only moved frees it.
    LocalMemory<wchar_t> moved(std::move(text));
    EXPECT_EQ(text.Get(), nullptr);
    EXPECT_EQ(moved.Get(), first);
    // Reset with no argument frees the block and leaves the wrapper holding null.
    moved.Reset();
    EXPECT_EQ(moved.Get(), nullptr);
}

TEST(MemDCTest, AMemoryDcCompatibleWithTheScreen)
{
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ stock = nullptr;
    {
        // The memory DC is made compatible with the screen DC, which stays alive until ReleaseDC
        // runs after dc is gone.
        MemDC dc(screen);
        ASSERT_TRUE(dc.IsValid());
        ASSERT_NE(dc.Get(), nullptr);
        // Passing dc straight to GetCurrentObject relies on its conversion to HDC.
        stock = ::GetCurrentObject(dc, OBJ_BITMAP);
        EXPECT_NE(stock, nullptr) << "a new memory DC holds the stock one-pixel bitmap";
        EXPECT_EQ(dc.SelectBitmap(nullptr), nullptr) << "nothing of ours was selected";
        // Destroy deletes the DC early, which leaves the destructor nothing to free.
        dc.Destroy();
        EXPECT_EQ(dc.Get(), nullptr);
        EXPECT_FALSE(dc.IsValid());
    }
    ::ReleaseDC(nullptr, screen);
}
