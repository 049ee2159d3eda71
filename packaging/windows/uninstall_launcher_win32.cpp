// uninstall.exe, installed beside the uninstaller proper (uninstall-core.exe, written by the
// installer): runs the uninstaller and returns only when it has finished, with its exit code,
// so that a script can install again right after a silent uninstall.
//
// The uninstaller cannot remove the folder it runs from, so it is copied to a fresh file in the
// temporary folder and started there in place ("_?=" followed by the installation folder, the
// last argument). Every other argument (/S for a silent uninstall) is passed on as given. The
// uninstaller moves this program out of the installation folder (a running program can be
// renamed but not deleted) and marks it for deletion at reboot; this program deletes the
// temporary copy once it has exited.
//
// Exit code: the uninstaller's (0 when everything was removed), or 3 when it could not be
// started.
#include <windows.h>

#include <string>

namespace {

constexpr int exit_not_started = 3;

// This program's path; empty when it does not fit the longest path Windows has.
std::wstring module_path() {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size())
        return {};
    buffer.resize(length);
    return buffer;
}

// The command line after the program's own name, without a trailing "_?=..." argument (which
// names the folder to uninstall in place: this program sets it itself).
std::wstring passed_arguments() {
    const std::wstring line = GetCommandLineW();
    size_t at = 0;
    if (!line.empty() && line[0] == L'"') {
        at = line.find(L'"', 1);
        at = at == std::wstring::npos ? line.size() : at + 1;
    } else {
        at = line.find_first_of(L" \t");
        if (at == std::wstring::npos)
            at = line.size();
    }
    std::wstring rest = line.substr(at);
    const size_t folder = rest.find(L"_?=");
    if (folder != std::wstring::npos)
        rest.erase(folder);
    while (!rest.empty() && (rest.back() == L' ' || rest.back() == L'\t'))
        rest.pop_back();
    return rest;
}

// A new, empty, uniquely named file in the temporary folder, renamed to end in .exe.
std::wstring temporary_program(const std::wstring& folder) {
    wchar_t name[MAX_PATH + 1];
    if (GetTempFileNameW(folder.c_str(), L"tvu", 0, name) == 0)
        return {};
    const std::wstring program = std::wstring(name) + L".exe";
    const bool moved = MoveFileExW(name, program.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!moved) {
        DeleteFileW(name);
        return {};
    }
    return program;
}

// Deletes a program that has just exited; Windows may hold its image a moment longer.
void delete_exited_program(const std::wstring& program) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (DeleteFileW(program.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            return;
        Sleep(100);
    }
    MoveFileExW(program.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring self = module_path();
    const size_t slash = self.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return exit_not_started;
    const std::wstring install_folder = self.substr(0, slash);
    const std::wstring core = install_folder + L"\\uninstall-core.exe";

    wchar_t temp[MAX_PATH + 1];
    const DWORD temp_length = GetTempPathW(MAX_PATH + 1, temp);
    if (temp_length == 0 || temp_length > MAX_PATH)
        return exit_not_started;
    // Not the installation folder: a folder in use cannot be removed.
    SetCurrentDirectoryW(temp);

    const std::wstring copy = temporary_program(temp);
    if (copy.empty())
        return exit_not_started;
    if (!CopyFileW(core.c_str(), copy.c_str(), FALSE)) {
        DeleteFileW(copy.c_str());
        return exit_not_started;
    }

    std::wstring command = L"\"" + copy + L"\"" + passed_arguments() + L" _?=" + install_folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, temp,
                        &startup, &process)) {
        DeleteFileW(copy.c_str());
        return exit_not_started;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = exit_not_started;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hProcess);
    delete_exited_program(copy);
    return static_cast<int>(exit_code);
}
