/*
 * Shows the system's message box, folder picker and save dialog and returns the chosen paths as
 * UTF-16 strings. Views are copied into strings first, because the Win32 calls need NUL-terminated
 * text. Cancel and failure both come back as no value.
 */
#include "ui_win32/ui_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "ui_win32/win32_text.h"

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct TComPtr {
  T* p = nullptr;
  ~TComPtr() {
    if (p) p->Release();
  }
  // Gives a call the slot to fill, as IID_PPV_ARGS expects. It doesn't release a pointer already
  // held, so use it on an empty holder.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

class TSystemDialogs final : public IUiDialogs {
 public:
  void ShowQuestionBox(HWND owner, std::u16string_view caption, std::u16string_view text) override {
    const std::u16string c(caption);
    const std::u16string t(text);
    MessageBoxW(owner, Wide(t), Wide(c), MB_OK | MB_ICONQUESTION);
  }

  std::optional<std::u16string> ChooseFolder(HWND owner, std::u16string_view title,
                                             std::u16string_view startFolder) override {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The picker is a function of its own so that its COM pointers are released on return, before
    // CoUninitialize runs.
    std::optional<std::u16string> chosen = PickFolder(owner, title, startFolder);
    // S_FALSE (already initialised) counts as success and needs its matching call; a failed
    // initialisation must not get one.
    if (SUCCEEDED(init)) CoUninitialize();
    return chosen;
  }

  std::optional<std::u16string> ChooseSaveFile(HWND owner, std::u16string_view filter,
                                               std::u16string_view initialName) override {
    // "*.txt" as both the filter's name and its pattern, ended by two NULs.
    std::u16string filters(filter);
    filters.push_back(u'\0');
    filters.append(filter);
    // "*.txt" becomes "*.txt", NUL, "*.txt", NUL; the string's own terminator is the second
    // closing NUL.
    filters.push_back(u'\0');
    std::vector<wchar_t> name(32768, L'\0');
    // Copies at most 32767 units into the zeroed buffer, so the last one stays NUL even for an
    // overlong name.
    initialName.copy(reinterpret_cast<char16_t*>(name.data()), name.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = Wide(filters);
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return FromWide(name.data());
  }

 private:
  static std::optional<std::u16string> PickFolder(HWND owner, std::u16string_view title,
                                                  std::u16string_view startFolder) {
    TComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
      return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // The flags are added to the dialog's default options, hence the read before the write.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    const std::u16string caption(title);
    dialog->SetTitle(Wide(caption));
    if (!startFolder.empty()) {
      const std::u16string start(startFolder);
      TComPtr<IShellItem> folder;
      // A start folder that can't be resolved is ignored, and the dialog still opens.
      if (SUCCEEDED(SHCreateItemFromParsingName(Wide(start), nullptr, IID_PPV_ARGS(&folder)))) {
        dialog->SetFolder(folder.p);
      }
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled
    TComPtr<IShellItem> result;
    if (FAILED(dialog->GetResult(&result))) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
    std::u16string chosen = FromWide(path);
    // The caller owns the returned path and must free it, after the copy is made.
    CoTaskMemFree(path);
    return chosen;
  }
};

}  // namespace

IUiDialogs& SystemDialogs() {
  // Built on the first call and shared by all callers, who don't own it.
  static TSystemDialogs dialogs;
  return dialogs;
}
