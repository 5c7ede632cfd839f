/*
 * Turns a JSON shape into TypeScript text by recursion: containers wrap the text of their parts,
 * and a declared type ends the descent with its name in the module. Names to import are added to
 * the set along the way, if one is given.
 */
#include "ts_shape_type.hpp"

#include <string>

namespace vorin {

TsType ts_type_of_shape(TsModule& module, const JsonShape& shape, std::string_view wanted_by,
                        std::set<std::string>* named) {
  // Called only in the cases that have an element, since other kinds have none to walk.
  const auto element = [&] { return ts_type_of_shape(module, shape.element(), wanted_by, named); };
  const auto key = [&] { return ts_type_of_shape(module, shape.key(), wanted_by, named); };
  switch (shape.kind) {
    case JsonShapeKind::null: return {.text = "null", .nullable = true};
    case JsonShapeKind::boolean: return {"boolean"};
    case JsonShapeKind::text: return {"string"};
    case JsonShapeKind::number: return {"number"};
    case JsonShapeKind::any:
      if (named) named->insert("JsonValue");
      return {"JsonValue"};
    case JsonShapeKind::optional: return ts_or_null(element());
    case JsonShapeKind::list: return ts_list_of(element());
    case JsonShapeKind::text_map: return {"Record<string, " + element().text + ">"};
    case JsonShapeKind::enum_map: {
      const std::string value = element().text;
      return {"Partial<Record<" + key().text + ", " + value + ">>"};
    }
    case JsonShapeKind::pair: {
      // Taken in its own statement so the first part's errors are recorded before the second's;
      // text and number give "[string, number]".
      const std::string first = key().text;
      return {"[" + first + ", " + element().text + "]"};
    }
    case JsonShapeKind::declared:
      if (const std::string* name = module.name_of(shape.type)) {
        if (named) named->insert(*name);
        return {*name};
      }
      module.fail(std::string(wanted_by) + " is of type " + std::string(shape.name) +
                  ", which the table of records (frontend_records.cpp) does not reach");
      // The C++ name stands in so the walk can go on and find further errors.
      return {std::string(shape.name)};
  }
  return {};
}

}  // namespace vorin
