// The text at the head of every catalogue file, by which the file chooser
// recognises catalogues.
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/record.h"

namespace varnelle {
namespace {
constexpr size_t kMaxProductName = 50;
constexpr size_t kMaxDescription = 40;
}  // namespace

std::string BuildHeaderText(std::string_view productName, std::string_view description) {
  std::string text = "CATALOGUE DE VARNELLE\r\n";
  text += productName.substr(0, kMaxProductName);
  text += "\r\n";
  text += description.substr(0, kMaxDescription);
  text += "\r\n\x1A";
  text.resize(kBlockCountOffset, '\0');
  return text;
}

}  // namespace varnelle
