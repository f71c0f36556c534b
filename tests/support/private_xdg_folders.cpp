// Every test program runs with XDG folders of its own. Before main, this file points the XDG data
// and configuration folders (the user's own and the machine's lists) at empty folders made for the
// run, and removes them at its end: what the program reads there (languages, the help page, its
// settings, file types) is only what a test puts there itself, never a copy of the program
// installed on the machine or the developer's own settings. A test program started by another one
// (a child process) keeps the folders of the one that started it.
//
// CMake compiles this file into every program that links the test support (an interface source of
// quavrel_testsupport_nomain), so no test program can leave it out.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Names the run's folder; a child process finds it here.
constexpr const char *RootVariable = "QUAVREL_TEST_XDG_FOLDERS";

class PrivateXdgFolders {
public:
    PrivateXdgFolders()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        if (const char *inherited = std::getenv(RootVariable); inherited && fs::is_directory(inherited, error))
            return; // started by a test program: its folders are in the environment already
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quavrel-test-xdg-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "no folder for the test's XDG folders in %s\n", pattern.c_str());
            std::exit(1);
        }
        m_root = pattern;
        const struct {
            const char *variable;
            const char *folder;
        } folders[] = {
            {"XDG_DATA_DIRS", "data-dirs"},
            {"XDG_CONFIG_DIRS", "config-dirs"},
            {"XDG_DATA_HOME", "data-home"},
            {"XDG_CONFIG_HOME", "config-home"},
        };
        for (const auto &f : folders) {
            const fs::path path = m_root / f.folder;
            fs::create_directory(path, error);
            ::setenv(f.variable, path.c_str(), 1);
        }
        ::setenv(RootVariable, m_root.c_str(), 1);
    }
    ~PrivateXdgFolders()
    {
        if (m_root.empty())
            return;
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    PrivateXdgFolders(const PrivateXdgFolders &) = delete;
    PrivateXdgFolders &operator=(const PrivateXdgFolders &) = delete;

private:
    std::filesystem::path m_root; // empty: the folders belong to the program that started this one
};

const PrivateXdgFolders folders;

} // namespace
