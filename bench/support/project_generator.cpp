/*
 * Lays out a whole project on disk: the settings file, the part folders with their own metadata,
 * then the generated documents dealt out over those parts. Folders are made before the files in
 * them, because opening an output stream does not create directories.
 */
#include "support/project_generator.hpp"

#include <cstdio>
#include <fstream>

#include "support/document_generator.hpp"

namespace vorin::bench {

namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace

GeneratedProject generate_project(const std::filesystem::path& parent, std::size_t documents,
                                  std::size_t total_words, std::size_t parts, std::uint64_t seed) {
  GeneratedProject project;
  project.root = parent / ("book-" + std::to_string(seed));
  // The folder name depends only on the seed, so a second call with the same parent and seed
  // replaces the earlier project.
  std::filesystem::remove_all(project.root);
  std::filesystem::create_directories(project.root / "manuscript");
  std::filesystem::create_directories(project.root / "trash");
  write(project.root / "vorin.yaml",
        "format: 1\nid: benchbook\ntitle: The Harbour\nlang: en\nlabels: [scene, chapter]\n"
        "statuses: [draft, done]\ntargets: {project: 500000, unit: words}\n");
  write(project.root / "manuscript/_folder.yaml", "id: manuscript1\ntitle: Manuscript\norder: []\n");
  const auto texts = generate_documents(documents, total_words, seed);
  for (std::size_t p = 0; p < parts; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "Part %02zu", p + 1);
    std::filesystem::create_directories(project.root / "manuscript" / name);
    write(project.root / "manuscript" / name / "_folder.yaml",
          "id: part" + std::to_string(p + 1) + "\ntitle: Part " + std::to_string(p + 1) + "\norder: []\n");
  }
  for (std::size_t d = 0; d < texts.size(); ++d) {
    char rel[64];
    // Documents go round the parts in turn: with 20 parts, d = 20 gives "manuscript/Part
    // 01/scene-0021.md". The part pattern must match the folder names made above, and `parts` must
    // not be 0 when there are documents.
    std::snprintf(rel, sizeof rel, "manuscript/Part %02zu/scene-%04zu.md", d % parts + 1, d + 1);
    write(project.root / rel, texts[d]);
    project.documents.push_back(rel);
  }
  return project;
}

}  // namespace vorin::bench
