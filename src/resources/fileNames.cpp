#include "resources/fileNames.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "common/pelko_format.h"

namespace pelko::resources {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const NamedFolder& rules, const std::string& name, const std::string& why) {
    PELKO_THROW(InvalidFileName_,
                _pelko_format("invalid %s name '%s': %s", 3, rules.kind, name.c_str(), why.c_str()));
}

std::string leadsOut(const NamedFolder& rules) {
    return _pelko_format("it leads out of %s through a symbolic link", 1, rules.description);
}

}  // namespace

bool liesWithin(const fs::path& path, const fs::path& folder) {
    const auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

void checkFileName(const std::string& name, const NamedFolder& rules) {
    if (name.empty()) refuse(rules, name, "it is empty");
    if (name.find('\0') != std::string::npos) {
        // The name as far as the NUL: the rest would end the message early.
        const std::string shown = name.substr(0, name.find('\0')) + "\\0...";
        refuse(rules, shown, "it holds a NUL character");
    }
    if (name.find('\\') != std::string::npos) refuse(rules, name, "it holds a backslash; folders are separated by '/'");
    if (name.front() == '/')
        refuse(rules, name, _pelko_format("it is absolute; names are relative to %s", 1, rules.description));
    std::string_view rest = name;
    while (true) {
        const size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") refuse(rules, name, "it holds '..'");
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
}

std::optional<fs::path> fileInFolder(const std::string& name, const NamedFolder& rules) {
    const fs::path candidate = rules.folder / name;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(candidate, error);
    if (!fs::exists(status)) {
        // Perhaps a folder on the way is a link out of the folder: a name
        // under it must not be looked for elsewhere either.
        const fs::path parent = fs::weakly_canonical(candidate.parent_path(), error);
        if (!error && !liesWithin(parent, rules.resolved)) refuse(rules, name, leadsOut(rules));
        return std::nullopt;
    }
    const fs::path resolved = fs::canonical(candidate, error);
    if (error) {
        // A link to nothing, which must not point out of the folder either:
        // followed as far as it goes.
        fs::path target = candidate;
        for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
            const fs::path link = fs::read_symlink(target, error);
            if (error) break;
            target = link.is_absolute() ? link : target.parent_path() / link;
        }
        target = fs::weakly_canonical(target, error);
        if (!error && !liesWithin(target, rules.resolved)) refuse(rules, name, leadsOut(rules));
        return std::nullopt;
    }
    if (!liesWithin(resolved, rules.resolved)) refuse(rules, name, leadsOut(rules));
    if (fs::is_directory(resolved, error)) refuse(rules, name, "it is a folder, not a file");
    return resolved;
}

}  // namespace pelko::resources
