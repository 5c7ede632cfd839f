#pragma once
// The name of this device, told to every opened project: kept in the per-user
// file "device.json" ("device-{profile}.json" with a profile) in the app data
// folder under "id".

#include <string>
#include <string_view>

#include "core/app/profile.hpp"

namespace vorin {

// 1 to 40 bytes, each "a"-"z", "0"-"9" or "-".
bool is_valid_device_name(std::string_view name);

// The slug of the host name ("My Laptop.local" gives "my-laptop-local"; an
// empty one gives "device"), a hyphen and `suffix`.
std::string make_device_name(std::string_view host_name, std::string_view suffix);

// The stored name, or a new one made from the host name ("COMPUTERNAME", else
// "HOSTNAME") and 4 characters of a fresh id, stored when it can be.
std::string this_device_name(const EnvLookup& env);

}  // namespace vorin
