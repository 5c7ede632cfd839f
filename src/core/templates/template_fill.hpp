#pragma once
// Filling a template's body for a new document: "{{title}}" and "{{date}}".

#include <chrono>
#include <string>
#include <string_view>

namespace vorin {

// Every "{{title}}" and "{{date}}" replaced (inserted values are not scanned
// again); any other "{{" stays as written.
std::string fill_template(std::string_view body, std::string_view title, std::string_view date);

// The local date of `now` as "%Y-%m-%d".
std::string template_date_text(std::chrono::system_clock::time_point now);

}  // namespace vorin
