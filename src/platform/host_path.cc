#include "platform/host_path.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace varnelle {

bool AbsoluteHostPath(std::string_view path, std::string* absolute) {
  if (path.empty()) return false;
  if (path.front() == '/') {
    *absolute = path;
    return true;
  }
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  *absolute = buffer.data();
  if (absolute->back() != '/') *absolute += '/';
  *absolute += path;
  return true;
}

std::string NormalHostPath(std::string_view path) {
  // Separators alone stay as they are, as the library keeps them.
  if (path.find_first_not_of('/') == std::string_view::npos) return std::string(path);
  const bool rooted = path.front() == '/';
  // The names kept, and whether a separator follows the last of them.
  std::vector<std::string_view> names;
  bool trailing = false;
  size_t at = 0;
  while (at < path.size()) {
    const size_t slash = path.find('/', at);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    const std::string_view name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;  // within a run of separators
    if (name == ".") {
      trailing = !names.empty();
    } else if (name == "..") {
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
        trailing = !names.empty();
      } else if (names.empty() && rooted) {
        // Nothing above the root.
      } else {
        names.push_back(name);
        trailing = false;
      }
    } else {
      names.push_back(name);
      trailing = false;
    }
  }
  // A separator at the end stands for an empty last name, as "." does; a
  // last ".." keeps none.
  if (path.back() == '/') trailing = !names.empty();
  if (trailing && names.back() == "..") trailing = false;
  std::string out = rooted ? "/" : "";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += names[i];
  }
  if (trailing) out += '/';
  if (out.empty()) out = ".";
  return out;
}

std::string ParentHostPath(std::string_view path) {
  // A separator at the end follows an empty last element: it alone goes.
  if (path.size() > 1 && path.back() == '/') return std::string(path.substr(0, path.size() - 1));
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace varnelle
