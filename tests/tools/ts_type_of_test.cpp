/*
 * Checks how C++ types with a JSON form become TypeScript text. The sample types each pair a
 * struct or enum with a json_form; ts_declare puts a type and the types it reaches into a
 * TsModule, whose text and errors the tests compare with exact expectations. Further tests turn
 * shapes into type names against such a module, and check the helpers that wrap, quote and name
 * things. Most expectations are literal text, so a change in spacing or order in the generator
 * shows up here.
 */
#include "ts_type_of.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorin {
namespace ts_sample {

// `retired` is write-only: the core may write it but does not take it back, so the type has three
// values on the written side and two on the read side.
enum class Hue { red, blue, retired };
constexpr auto json_form(JsonFormOf<Hue>) { return json_enum<Hue>("red", "blue", "retired").write_only(Hue::retired); }

struct Leaf {
  std::string name;
};
constexpr auto json_form(JsonFormOf<Leaf>) { return json_record("Leaf", json_field("name", &Leaf::name)); }

// One member of each kind the codec writes, with each way of leaving a key out.
struct Every {
  bool flag = false;
  std::string text;
  // Integers and doubles alike become `number`.
  std::uint64_t big = 0;
  double ratio = 0;
  nlohmann::json any;
  std::optional<std::string> maybe;
  // Same C++ type as `maybe`, but the key is left out when there is no value. Written, it is
  // `left_out?: string` without null, while `maybe` is always present as `string | null`.
  std::optional<std::string> left_out;
  // Holds three states: no key, null, and a number. It therefore reads `patch?: number | null` on
  // both sides.
  std::optional<std::optional<std::uint32_t>> patch;
  std::vector<std::string> tags;
  // Left out when false, so its key is optional although the member is a plain bool.
  bool on = false;
  std::vector<std::optional<Hue>> hues;
  std::map<std::string, Leaf> leaves;
  // A map keyed by an enum becomes a Partial record, since it need not hold an entry for each
  // enumerator; a map keyed by strings becomes a plain Record.
  std::map<Hue, std::uint32_t> per_hue;
  // Goes under the key `sort-key`, which is not an identifier and so has to be quoted in the
  // interface.
  std::pair<std::string, double> span;
  // With or_default the key is present in what the core writes, but a sender may go without it.
  std::string fallback;
};
constexpr auto json_form(JsonFormOf<Every>) {
  return json_record("Every", json_field("flag", &Every::flag), json_field("text", &Every::text),
                     json_field("big", &Every::big), json_field("ratio", &Every::ratio), json_field("any", &Every::any),
                     json_field("maybe", &Every::maybe), json_field("left_out", &Every::left_out).omit_when_absent(),
                     json_field("patch", &Every::patch), json_field("tags", &Every::tags).omit_when_empty(),
                     json_field("on", &Every::on).omit_when_false(), json_field("hues", &Every::hues),
                     json_field("leaves", &Every::leaves), json_field("per_hue", &Every::per_hue),
                     json_field("sort-key", &Every::span), json_field("fallback", &Every::fallback).or_default());
}

// Contains itself through the vector, so declaring it must stop at a type already begun instead of
// following `children` forever.
struct Tree {
  std::string id;
  std::vector<Tree> children;
};
constexpr auto json_form(JsonFormOf<Tree>) {
  return json_record("Tree", json_field("id", &Tree::id), json_field("children", &Tree::children));
}

// As a tuple it loses its field names, and the order of the fields becomes the format: x = 1, y =
// 2 is `[1, 2]`.
struct Point {
  double x = 0;
  double y = 0;
};
constexpr auto json_form(JsonFormOf<Point>) {
  return json_record("Point", json_field("x", &Point::x), json_field("y", &Point::y)).as_tuple();
}

// Keys without a declared field are kept in `rest`; the interface shows them as an index
// signature, not as a property named `rest`.
struct Open {
  std::string id;
  nlohmann::json rest;
};
constexpr auto json_form(JsonFormOf<Open>) {
  return json_record("Open", json_field("id", &Open::id), json_kept_keys(&Open::rest));
}

// Expected as `Record<string, never>`, because an empty TypeScript interface would accept almost
// any value.
struct Nothing {};
constexpr auto json_form(JsonFormOf<Nothing>) { return json_record<Nothing>("Nothing"); }

// As an alternative of Shape its fields are spelled out inside the union, after `kind`, so no
// interface of its own appears; the Leaf it reaches is still declared.
struct Circle {
  double radius = 0;
  std::optional<Leaf> label;
};
constexpr auto json_form(JsonFormOf<Circle>) {
  return json_record("Shape::Circle", json_field("radius", &Circle::radius),
                     json_field("label", &Circle::label).omit_when_absent());
}
// An alternative without data: it needs no json_form and yields only its `kind`.
struct Blank {};
using Shape = std::variant<Circle, Blank>;
// The tags pair with the variant's alternatives by position, so both lists must keep the same
// order.
constexpr auto json_form(JsonFormOf<Shape>) { return json_tagged<Shape>("Shape", "circle", "blank"); }

// Two types that claim one name.
struct Twin {
  std::string a;
};
constexpr auto json_form(JsonFormOf<Twin>) { return json_record("Leaf", json_field("a", &Twin::a)); }
// Reaches Leaf before Twin, so the clash is reported for the path `HoldsTwin.twin`.
struct HoldsTwin {
  Leaf leaf;
  Twin twin;
};
constexpr auto json_form(JsonFormOf<HoldsTwin>) {
  return json_record("HoldsTwin", json_field("leaf", &HoldsTwin::leaf), json_field("twin", &HoldsTwin::twin));
}

}  // namespace ts_sample

namespace {

using namespace ts_sample;

// The declarations that follow Every's, whichever side it is declared for.
constexpr std::string_view kTypesInEvery = R"(
export type Hue = "red" | "blue" | "retired";
export const HUE_VALUES = ["red", "blue", "retired"] as const;

export interface Leaf {
  name: string;
}
)";

// Uses a fresh module for each call, so the text holds just T and what it reaches, with T first.
// Errors are checked here so that callers need to compare only the text.
template <class T>
std::string declared(TsSide side) {
  TsModule module;
  ts_declare<T>(module, side, "the test");
  EXPECT_EQ(module.errors(), std::vector<std::string>{});
  return module.text();
}

// A question mark means that the core may leave the key out; `null` means that the key may come
// with no value. The two are independent, and the members of Every show them apart and together.
TEST(TsTypeOf, EachMemberAsTheCoreWritesIt) {
  EXPECT_EQ(declared<Every>(TsSide::written), R"(export interface Every {
  flag: boolean;
  text: string;
  big: number;
  ratio: number;
  any: JsonValue;
  maybe: string | null;
  left_out?: string;
  patch?: number | null;
  tags?: string[];
  on?: boolean;
  hues: (Hue | null)[];
  leaves: Record<string, Leaf>;
  per_hue: Partial<Record<Hue, number>>;
  "sort-key": [string, number];
  fallback: string;
}
)" + std::string(kTypesInEvery));
}

// Three keys differ from the written side: `maybe` and `left_out` may be missing or null, and
// `fallback` may be missing.
TEST(TsTypeOf, ASentRecordMarksWhatTheReaderMayGoWithout) {
  // Only the record's own keys take the reading side; the types inside are as written.
  EXPECT_EQ(declared<Every>(TsSide::read), R"(export interface Every {
  flag: boolean;
  text: string;
  big: number;
  ratio: number;
  any: JsonValue;
  maybe?: string | null;
  left_out?: string | null;
  patch?: number | null;
  tags?: string[];
  on?: boolean;
  hues: (Hue | null)[];
  leaves: Record<string, Leaf>;
  per_hue: Partial<Record<Hue, number>>;
  "sort-key": [string, number];
  fallback?: string;
}
)" + std::string(kTypesInEvery));
  // Declared by itself for the reading side, Hue loses `retired` from both the type and the list
  // of values, whereas inside Every it kept all three.
  EXPECT_EQ(declared<Hue>(TsSide::read), "export type Hue = \"red\" | \"blue\";\n"
                                         "export const HUE_VALUES = [\"red\", \"blue\"] as const;\n");
}

TEST(TsTypeOf, DeclaredForms) {
  struct Case {
    std::string what;
    std::string declared;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a record that contains itself", declared<Tree>(TsSide::written),
       "export interface Tree {\n  id: string;\n  children: Tree[];\n}\n"},
      {"a tuple record", declared<Point>(TsSide::written), "export type Point = [number, number];\n"},
      {"a record that keeps undeclared keys", declared<Open>(TsSide::written),
       "export interface Open {\n  id: string;\n  [key: string]: unknown;\n}\n"},
      {"a record without fields", declared<Nothing>(TsSide::written),
       "export type Nothing = Record<string, never>;\n"},
      {"an enum with data, tagged on kind", declared<Shape>(TsSide::written),
       "export type Shape = { kind: \"circle\"; radius: number; label?: Leaf } | { kind: \"blank\" };\n\n"
       "export interface Leaf {\n  name: string;\n}\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.declared, c.expected) << c.what;
}

// Leaf is declared first by itself, so Every finds it already there. Hue is first reached through
// Every and so follows it, and asking for Hue again adds nothing.
TEST(TsTypeOf, EachTypeIsDeclaredOnceInTheOrderFirstReached) {
  TsModule module;
  ts_declare<Leaf>(module, TsSide::written, "the test");
  ts_declare<Every>(module, TsSide::written, "the test");
  ts_declare<Hue>(module, TsSide::written, "the test");
  const std::string text = module.text();
  EXPECT_LT(text.find("interface Leaf"), text.find("interface Every"));
  EXPECT_LT(text.find("interface Every"), text.find("type Hue"));
  // The first and the last occurrence are the same place, so there is exactly one.
  EXPECT_EQ(text.find("interface Leaf"), text.rfind("interface Leaf"));
}

TEST(TsTypeOf, ConflictingDeclarationsAreErrors) {
  {
    TsModule module;
    ts_declare<HoldsTwin>(module, TsSide::written, "the test");
    EXPECT_EQ(module.errors(),
              std::vector<std::string>{"two C++ types are both named Leaf (the second reached from HoldsTwin.twin)"});
  }
  {
    // A module holds a type for one side only. Every wants its inner types as written, so a Leaf
    // already declared as read is a conflict, even though its single plain field would look the
    // same on both sides.
    TsModule module;
    ts_declare<Leaf>(module, TsSide::read, "the table");
    ts_declare<Every>(module, TsSide::written, "the table");
    EXPECT_EQ(module.errors(), std::vector<std::string>{"Leaf is wanted as the core writes it by Every.leaves but "
                                                        "declared as the core reads it"});
  }
}

// A shape names the declared types as the module holds them, and collects their names for the
// import line; a type the module does not hold is an error naming who wanted it.
TEST(TsShapeType, NamesDeclaredTypesAndFailsOnOnesTheModuleLacks) {
  TsModule module;
  ts_declare<Leaf>(module, TsSide::written, "the table");
  ts_declare<Hue>(module, TsSide::written, "the table");
  struct Case {
    JsonShapeOf shape;
    std::string text;
  };
  // Where `null` applies to the elements, the parentheses matter: `Hue | null[]` would mean one
  // Hue or a list of nulls. An optional around the whole list needs none.
  const std::vector<Case> cases = {
      {&json_shape<void>, "null"},
      {&json_shape<std::optional<std::vector<Leaf>>>, "Leaf[] | null"},
      {&json_shape<std::vector<std::optional<Hue>>>, "(Hue | null)[]"},
      {&json_shape<std::map<Hue, std::vector<Leaf>>>, "Partial<Record<Hue, Leaf[]>>"},
      {&json_shape<std::pair<std::string, nlohmann::json>>, "[string, JsonValue]"},
  };
  std::set<std::string> named;
  for (const Case& c : cases) EXPECT_EQ(ts_type_of_shape(module, c.shape(), "cmd.key", &named).text, c.text);
  // One set gathers the names over all the cases, so each appears once and sorted. JsonValue is
  // collected for the import too, although it was not declared in this module.
  EXPECT_EQ(named, (std::set<std::string>{"Hue", "JsonValue", "Leaf"}));
  EXPECT_TRUE(module.errors().empty());

  // A type the module lacks still gives its text; the failure shows only in errors(), so a caller
  // has to look there. The set of names is optional and left out here.
  EXPECT_EQ(ts_type_of_shape(module, json_shape<std::vector<Tree>>(), "tree_read (its result)").text, "Tree[]");
  EXPECT_EQ(module.errors(), std::vector<std::string>{"tree_read (its result) is of type Tree, which the table of "
                                                      "records (frontend_records.cpp) does not reach"});
}

TEST(TsText, ObjectMembersAndImportsTakeOneLineEachWhenLong) {
  EXPECT_EQ(ts_object_member("  none: ", {}), "  none: Record<string, never>;\n");
  EXPECT_EQ(ts_object_member("  short: ", {"id: string", "n?: number | null"}), "  short: { id: string; n?: number | null };\n");
  // Four members of 36 characters make 144 before any separator, too long for one line, so each
  // takes its own line, two spaces deeper than the key.
  const std::vector<std::string> long_members(4, "a_member_long_enough_to_wrap: string");
  EXPECT_EQ(ts_object_member("  long: ", long_members),
            "  long: {\n    a_member_long_enough_to_wrap: string;\n    a_member_long_enough_to_wrap: string;\n"
            "    a_member_long_enough_to_wrap: string;\n    a_member_long_enough_to_wrap: string;\n  };\n");
  EXPECT_EQ(ts_type_import({}), "");
  EXPECT_EQ(ts_type_import({"B", "A"}), "import type { A, B } from \"./records\";\n");
  std::set<std::string> many;
  // The set sorts as text, so RecordName10 comes before RecordName2, and RecordName0 is first.
  for (int i = 0; i < 20; ++i) many.insert("RecordName" + std::to_string(i));
  const std::string lines = ts_type_import(many);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(lines.rfind("import type {\n  RecordName0,\n", 0), 0U) << lines;
  EXPECT_TRUE(lines.ends_with(",\n} from \"./records\";\n")) << lines;
}

// A new word starts at a capital after a small letter or a digit, and at the last capital of a run
// when a small letter follows: AIProvider splits before the P, giving AI_PROVIDER. Digits stay
// with the word before them, as in UTF8_TEXT.
TEST(TsText, ConstantCase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Ink", "INK"}, {"ErrorKind", "ERROR_KIND"}, {"IpcError", "IPC_ERROR"}, {"AIProvider", "AI_PROVIDER"},
      {"Utf8Text", "UTF8_TEXT"}, {"Version2Kind", "VERSION2_KIND"},
  };
  for (const auto& [name, constant] : cases) EXPECT_EQ(ts_constant_case(name), constant) << name;
}

TEST(TsText, LiteralsAndPropertyNames) {
  EXPECT_EQ(ts_string_literal("a \"b\" \\ \n\x01"), R"("a \"b\" \\ \n\u0001")");
  // A name stays bare only if it is an identifier. A hyphen, a leading digit or an empty name
  // forces quotes.
  EXPECT_EQ(ts_property_name("doc_type"), "doc_type");
  EXPECT_EQ(ts_property_name("$x1"), "$x1");
  EXPECT_EQ(ts_property_name("sort-key"), "\"sort-key\"");
  EXPECT_EQ(ts_property_name("1st"), "\"1st\"");
  EXPECT_EQ(ts_property_name(""), "\"\"");
}

TEST(TsText, LongUnionsAndListsTakeOneLineEach) {
  const std::vector<std::string> short_list = {"\"a\"", "\"b\""};
  EXPECT_EQ(ts_union_alias("Short", short_list), "export type Short = \"a\" | \"b\";\n");
  EXPECT_EQ(ts_list_constant("SHORT", short_list), "export const SHORT = [\"a\", \"b\"] as const;\n");
  // Five values of 29 characters are too long for one line. A wrapped union starts each line with
  // a bar, and a wrapped list ends each with a comma, the last one included.
  const std::vector<std::string> long_list(5, "\"a_value_long_enough_to_wrap\"");
  EXPECT_EQ(ts_union_alias("Long", long_list),
            "export type Long =\n"
            "  | \"a_value_long_enough_to_wrap\"\n  | \"a_value_long_enough_to_wrap\"\n"
            "  | \"a_value_long_enough_to_wrap\"\n  | \"a_value_long_enough_to_wrap\"\n"
            "  | \"a_value_long_enough_to_wrap\";\n");
  EXPECT_EQ(ts_list_constant("LONG", long_list),
            "export const LONG = [\n"
            "  \"a_value_long_enough_to_wrap\",\n  \"a_value_long_enough_to_wrap\",\n"
            "  \"a_value_long_enough_to_wrap\",\n  \"a_value_long_enough_to_wrap\",\n"
            "  \"a_value_long_enough_to_wrap\",\n] as const;\n");
  // No value fits an empty union, which TypeScript spells `never`.
  EXPECT_EQ(ts_union_alias("None", {}), "export type None = never;\n");
}

}  // namespace
}  // namespace vorin
