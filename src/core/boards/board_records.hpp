#pragma once
// The records of a board (a JSON Canvas file in "codex/boards"): its cards
// (nodes) and connections (edges) with the camelCase keys of that format, and
// what the listing and the editor receive of a board file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/boards/board_coordinate.hpp"

namespace vorin {

enum class BoardNodeKind { file, text, group, link };

constexpr auto json_form(JsonFormOf<BoardNodeKind>) {
  return json_enum<BoardNodeKind>("file", "text", "group", "link");
}

enum class BoardEdgeKind { ally, secret, tension, custom };

constexpr auto json_form(JsonFormOf<BoardEdgeKind>) {
  return json_enum<BoardEdgeKind>("ally", "secret", "tension", "custom");
}

struct BoardNode {
  std::string id;
  BoardNodeKind type = BoardNodeKind::text;
  BoardCoordinate x;
  BoardCoordinate y;
  BoardCoordinate width;
  BoardCoordinate height;
  std::optional<std::string> color;
  std::optional<std::string> file;
  std::optional<std::string> text;
  std::optional<std::string> label;
  std::optional<std::string> url;
  std::optional<std::string> vorin_id;  // the program's own card id, kept as given
  bool operator==(const BoardNode&) const = default;
};

constexpr auto json_form(JsonFormOf<BoardNode>) {
  return json_record("BoardNode", json_field("id", &BoardNode::id), json_field("type", &BoardNode::type),
                     json_field("x", &BoardNode::x), json_field("y", &BoardNode::y),
                     json_field("width", &BoardNode::width), json_field("height", &BoardNode::height),
                     json_field("color", &BoardNode::color).omit_when_absent(),
                     json_field("file", &BoardNode::file).omit_when_absent(),
                     json_field("text", &BoardNode::text).omit_when_absent(),
                     json_field("label", &BoardNode::label).omit_when_absent(),
                     json_field("url", &BoardNode::url).omit_when_absent(),
                     json_field("vorinId", &BoardNode::vorin_id).omit_when_absent());
}

struct BoardEdge {
  std::string id;
  std::string from_node;
  std::string to_node;
  std::optional<std::string> from_side;
  std::optional<std::string> to_side;
  std::optional<std::string> from_end;
  std::optional<std::string> to_end;
  std::optional<std::string> color;
  std::optional<std::string> label;
  std::optional<BoardEdgeKind> vorin_kind;  // the relation the edge shows
  bool operator==(const BoardEdge&) const = default;
};

constexpr auto json_form(JsonFormOf<BoardEdge>) {
  return json_record("BoardEdge", json_field("id", &BoardEdge::id), json_field("fromNode", &BoardEdge::from_node),
                     json_field("toNode", &BoardEdge::to_node),
                     json_field("fromSide", &BoardEdge::from_side).omit_when_absent(),
                     json_field("toSide", &BoardEdge::to_side).omit_when_absent(),
                     json_field("fromEnd", &BoardEdge::from_end).omit_when_absent(),
                     json_field("toEnd", &BoardEdge::to_end).omit_when_absent(),
                     json_field("color", &BoardEdge::color).omit_when_absent(),
                     json_field("label", &BoardEdge::label).omit_when_absent(),
                     json_field("vorinKind", &BoardEdge::vorin_kind).omit_when_absent());
}

// The top level of a board file; other keys are not kept.
struct RawCanvas {
  std::vector<BoardNode> nodes;
  std::vector<BoardEdge> edges;
};

constexpr auto json_form(JsonFormOf<RawCanvas>) {
  return json_record("RawCanvas", json_field("nodes", &RawCanvas::nodes).or_default(),
                     json_field("edges", &RawCanvas::edges).or_default());
}

struct BoardInfo {
  std::string id;    // the file name without ".canvas"
  std::string name;  // the same as `id`
  std::string path;  // "codex/boards/" + the file name
  std::uint32_t node_count = 0;
  std::uint32_t edge_count = 0;
  std::string rev;  // content hash of the file's bytes
  bool has_conflict = false;
  // Why the file does not read as a board; its counts are then 0, and no save replaces it.
  std::optional<std::string> unreadable;
  bool operator==(const BoardInfo&) const = default;
};

constexpr auto json_form(JsonFormOf<BoardInfo>) {
  return json_record("BoardInfo", json_field("id", &BoardInfo::id), json_field("name", &BoardInfo::name),
                     json_field("path", &BoardInfo::path), json_field("node_count", &BoardInfo::node_count),
                     json_field("edge_count", &BoardInfo::edge_count), json_field("rev", &BoardInfo::rev),
                     json_field("has_conflict", &BoardInfo::has_conflict),
                     json_field("unreadable", &BoardInfo::unreadable).omit_when_absent());
}

struct BoardData {
  BoardInfo info;
  std::vector<BoardNode> nodes;
  std::vector<BoardEdge> edges;
};

constexpr auto json_form(JsonFormOf<BoardData>) {
  return json_record("BoardData", json_field("info", &BoardData::info), json_field("nodes", &BoardData::nodes),
                     json_field("edges", &BoardData::edges));
}

}  // namespace vorin
