// Host paths worked out as text, the way std::filesystem::path does it, for
// the tool: the library's path classes bring its stream and locale set-up
// into every start of a program linked with them whole.
#ifndef VARNELLE_PLATFORM_HOST_PATH_H_
#define VARNELLE_PLATFORM_HOST_PATH_H_

#include <string>
#include <string_view>

namespace varnelle {

// The path made absolute against the working directory, as
// std::filesystem::absolute makes it; false for an empty path or when the
// working directory cannot be had.
bool AbsoluteHostPath(std::string_view path, std::string* absolute);

// std::filesystem::path::lexically_normal: single separators, no "."
// elements, each name followed by ".." taken out with it, no ".." right
// after the root; "." when nothing is left.
std::string NormalHostPath(std::string_view path);

// std::filesystem::path::parent_path of a path with single separators (a
// normal one): all but its last element, the root kept.
std::string ParentHostPath(std::string_view path);

}  // namespace varnelle

#endif  // VARNELLE_PLATFORM_HOST_PATH_H_
