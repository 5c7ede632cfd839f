#pragma once
// The records of the names generator: the carried names data (its sources,
// cultures and name lists), what names_info shows of it, and the filter a
// writer draws names with. GeneratedName and NamePart are in generated_name.hpp.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/names/generated_name.hpp"

namespace vorin {

// One entry of a culture's list. A missing gender suits every gender filter;
// a missing weight is 1.
struct Name {
  std::string t;                    // in Latin letters
  std::optional<std::string> n;     // in the native script
  std::optional<NameGender> g;      // given and single names only
  std::uint32_t w = 1;              // larger is more common
};

constexpr auto json_form(JsonFormOf<Name>) {
  return json_record("Name", json_field("t", &Name::t), json_field("n", &Name::n), json_field("g", &Name::g),
                     json_field("w", &Name::w).or_default());
}

struct NameSource {
  std::string id;
  std::string title;
  std::string url;
  std::string licence;
  std::vector<std::string> cultures;
  bool operator==(const NameSource&) const = default;
};

constexpr auto json_form(JsonFormOf<NameSource>) {
  return json_record("NameSource", json_field("id", &NameSource::id), json_field("title", &NameSource::title),
                     json_field("url", &NameSource::url), json_field("licence", &NameSource::licence),
                     json_field("cultures", &NameSource::cultures));
}

struct Culture {
  std::string name;
  NameOrder order = NameOrder::GivenFamily;
  std::uint32_t families = 1;  // family names one person carries
  bool macrons = false;        // long vowels marked in the romanised names
  std::vector<Name> given;
  std::vector<Name> family;
  std::vector<Name> single;
};

constexpr auto json_form(JsonFormOf<Culture>) {
  return json_record("Culture", json_field("name", &Culture::name), json_field("order", &Culture::order),
                     json_field("families", &Culture::families), json_field("macrons", &Culture::macrons),
                     json_field("given", &Culture::given).or_default(),
                     json_field("family", &Culture::family).or_default(),
                     json_field("single", &Culture::single).or_default());
}

// The whole of names.v1.json; cultures ordered by code.
struct NamesData {
  std::uint32_t v = 1;
  std::vector<NameSource> sources;
  std::map<std::string, Culture> cultures;
};

constexpr auto json_form(JsonFormOf<NamesData>) {
  return json_record("NamesData", json_field("v", &NamesData::v), json_field("sources", &NamesData::sources),
                     json_field("cultures", &NamesData::cultures));
}

struct CultureInfo {
  std::string code;
  std::string name;
  NameOrder order = NameOrder::GivenFamily;
  std::uint32_t families = 1;
  std::uint32_t given = 0;   // lengths of the three lists
  std::uint32_t family = 0;
  std::uint32_t single = 0;
  bool macrons = false;
  bool operator==(const CultureInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<CultureInfo>) {
  return json_record("CultureInfo", json_field("code", &CultureInfo::code), json_field("name", &CultureInfo::name),
                     json_field("order", &CultureInfo::order), json_field("families", &CultureInfo::families),
                     json_field("given", &CultureInfo::given), json_field("family", &CultureInfo::family),
                     json_field("single", &CultureInfo::single), json_field("macrons", &CultureInfo::macrons));
}

struct NamesInfo {
  std::uint32_t version = 1;
  std::vector<CultureInfo> cultures;  // in code order
  std::vector<NameSource> sources;
};

constexpr auto json_form(JsonFormOf<NamesInfo>) {
  return json_record("NamesInfo", json_field("version", &NamesInfo::version),
                     json_field("cultures", &NamesInfo::cultures), json_field("sources", &NamesInfo::sources));
}

// "m" takes every name not marked "f"; "f" every name not marked "m".
enum class GenderFilter { Any, Male, Female };
constexpr auto json_form(JsonFormOf<GenderFilter>) { return json_enum<GenderFilter>("any", "m", "f"); }

// Which part of a list ranked by weight may be drawn.
enum class Commonness { Common, Any, Rare };
constexpr auto json_form(JsonFormOf<Commonness>) { return json_enum<Commonness>("common", "any", "rare"); }

// Parts the writer holds while the rest is drawn again.
struct FixedParts {
  std::optional<NamePart> given;
  std::optional<NamePart> family;
};

constexpr auto json_form(JsonFormOf<FixedParts>) {
  return json_record("FixedParts", json_field("given", &FixedParts::given),
                     json_field("family", &FixedParts::family));
}

struct NameFilter {
  std::vector<std::string> cultures;  // empty: every culture
  GenderFilter gender = GenderFilter::Any;
  Commonness commonness = Commonness::Any;
  std::uint32_t count = 1;
  bool mix = false;  // a given name of one culture with family names of another
  std::optional<std::uint32_t> seed;
  std::optional<FixedParts> fixed;
};

constexpr auto json_form(JsonFormOf<NameFilter>) {
  return json_record("NameFilter", json_field("cultures", &NameFilter::cultures),
                     json_field("gender", &NameFilter::gender), json_field("commonness", &NameFilter::commonness),
                     json_field("count", &NameFilter::count), json_field("mix", &NameFilter::mix),
                     json_field("seed", &NameFilter::seed), json_field("fixed", &NameFilter::fixed));
}

}  // namespace vorin
