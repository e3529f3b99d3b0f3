#include "kesweb/site_place.h"

#include <filesystem>

#include "platform/path_entry.h"

namespace kestrel {
namespace {

SitePlace refused(std::string reason) { return SitePlace{"", std::move(reason)}; }

std::filesystem::path resolved(const std::string& path) {
  std::error_code error;
  const auto absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  return error ? std::filesystem::path(path) : absolute;
}

// True when inside is the directory outer or lies below it.
bool within(const std::filesystem::path& inside, const std::filesystem::path& outer) {
  auto at = inside.begin();
  for (const auto& part : outer) {
    if (part.empty()) continue;
    if (at == inside.end() || *at != part) return false;
    ++at;
  }
  return true;
}

// "site/" and "site//" name the directory "site": its build goes beside it.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

SitePlace placeOf(const std::string& given) {
  const std::string outDir = withoutTrailingSlashes(given);
  if (outDir.empty()) return refused("names no directory");
  const PathEntry entry = pathEntry(outDir);
  if (!entry.exists) return SitePlace{outDir, ""};
  if (entry.symbolicLink && !entry.ownedByUser)
    return refused("is a symbolic link of another user");
  if (entry.symbolicLink && !entry.directory) {
    return refused("is a symbolic link that names no directory");
  }
  if (!entry.directory) return refused("is not a directory");
  // A link of the user's own: the directory it names is the one replaced.
  return SitePlace{entry.symbolicLink ? resolved(outDir).string() : outDir, ""};
}

}  // namespace

SitePlace chooseSitePlace(const std::string& outDir, const std::vector<std::string>& boardFiles) {
  SitePlace place = placeOf(outDir);
  if (place.path.empty()) return place;
  const auto site = resolved(place.path);
  if (within(resolved("."), site)) return refused("is the board's directory or holds it");
  for (const std::string& file : boardFiles) {
    if (within(resolved(file), site)) return refused("is or holds a file of the board's own");
  }
  return place;
}

}  // namespace kestrel
