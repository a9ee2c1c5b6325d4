#pragma once
// How a person is written in lists and sheets: by name, by name and address, or by address.
#include <optional>
#include <string>
#include <string_view>

#include "VellumboxApp/Support/Preferences.h"

namespace vb {

enum class PersonDisplay { name, nameAndAddress, address };

std::string_view rawValue(PersonDisplay display);
std::optional<PersonDisplay> personDisplayFromRaw(std::string_view text);
std::string label(PersonDisplay display);
// The stored choice; absent or unknown values (also in other letter case) read as name.
PersonDisplay currentPersonDisplay(const PreferenceStore& store);

// One person under the setting, from trimmed texts; "(unknown sender)" when both are empty.
std::string format(PersonDisplay display, std::optional<std::string_view> name,
                   std::optional<std::string_view> address);

}  // namespace vb
