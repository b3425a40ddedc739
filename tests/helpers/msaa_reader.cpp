// A screen reader's first look at a window, from a process of its own: the window's client
// object, then the client object of each child window, one line each, written as UTF-8 to a file:
//   <depth> role=<role> name=<name> description=<description>
// Usage: msaa_reader <window handle, decimal> <output file>
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    std::wstring flat;
    for (const wchar_t c : text)
        flat += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, flat.data(), static_cast<int>(flat.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, flat.data(), static_cast<int>(flat.size()), out.data(), size, nullptr,
                          nullptr);
    return out;
}

std::wstring Take(BSTR text) {
    std::wstring out = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return out;
}

// One line for the client object of window; empty when it has none.
std::string Describe(HWND window, int depth) {
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    long roleValue = 0;
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        roleValue = role.lVal;
    BSTR text = nullptr;
    const std::wstring name = SUCCEEDED(object->get_accName(self, &text)) ? Take(text) : std::wstring();
    text = nullptr;
    const std::wstring description =
        SUCCEEDED(object->get_accDescription(self, &text)) ? Take(text) : std::wstring();
    object->Release();
    return std::to_string(depth) + " role=" + std::to_string(roleValue) + " name=" + Utf8(name) +
           " description=" + Utf8(description) + "\n";
}

void Walk(HWND window, int depth, std::string& out) {
    out += Describe(window, depth);
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::IsWindowVisible(child))
            Walk(child, depth + 1, out);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const auto window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(_wcstoui64(argv[1], nullptr, 10)));
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string out;
    Walk(window, 0, out);
    ::CoUninitialize();
    FILE* file = _wfopen(argv[2], L"wb");
    if (!file)
        return 3;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return out.empty() ? 1 : 0;
}
