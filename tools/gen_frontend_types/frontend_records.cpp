/*
 * Fills a module with the records that cross between the core and the front end, by running a
 * fixed table of functions in order. Each table entry is a template instance that carries its C++
 * type and its direction, so the table itself is plain data and the loop over it needs to know
 * nothing about the types. The results, both declarations and errors, are left in the module. The
 * declarations have to be there before commands_text and events_text look up names in the same
 * module, since those two only refer to records and declare none.
 */
#include "frontend_records.hpp"

#include "base/app_error.hpp"
#include "commands/app/app_capabilities.hpp"
#include "commands/app/recent_store.hpp"
#include "commands/app/startup_project.hpp"
#include "core/ai/ai_edit_records.hpp"
#include "core/ai/ai_place_item.hpp"
#include "core/ai/ai_range.hpp"
#include "core/ai/ai_consent.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_signin_result.hpp"
#include "core/ai/ai_task_outcome.hpp"
#include "core/ai/ai_think.hpp"
#include "core/ai/ai_settings_patch.hpp"
#include "core/ai/codex_candidates.hpp"
#include "core/ai/mcp_info.hpp"
#include "core/ai/memory_status.hpp"
#include "core/ai/scene_memory.hpp"
#include "core/binder/binder_records.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/collections/collection_records.hpp"
#include "core/stats/stats_series.hpp"
#include "core/codex/codex_pattern.hpp"
#include "core/codex/mention.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/codex/codex_kind_records.hpp"
#include "core/conflicts/conflict_list.hpp"
#include "core/conflicts/conflict_resolution.hpp"
#include "core/counts/targets.hpp"
#include "core/documents/document_records.hpp"
#include "core/events/change_payloads.hpp"
#include "core/export/compile_records.hpp"
#include "core/events/progress_payloads.hpp"
#include "core/history/diff_records.hpp"
#include "core/history/history_records.hpp"
#include "core/history/version_record.hpp"
#include "core/language_packs/grammar_records.hpp"
#include "core/language_packs/pack_records.hpp"
#include "core/language_packs/thesaurus_records.hpp"
#include "core/import/import_report.hpp"
#include "core/project/plot_config.hpp"
#include "core/values/external_change.hpp"
#include "core/names/generated_name.hpp"
#include "core/names/names_records.hpp"
#include "core/families/family_records.hpp"
#include "core/families/family_plan.hpp"
#include "core/project/project_snapshot.hpp"
#include "core/templates/project_template.hpp"
#include "core/research/research_records.hpp"
#include "core/clipping/web_clip_result.hpp"
#include "core/revisions/revision_records.hpp"
#include "core/search/search_records.hpp"
#include "core/boards/board_records.hpp"
#include "core/trash/trash_records.hpp"
#include "core/calendars/parsed_when.hpp"
#include "core/timeline/timeline_snapshot.hpp"
#include "core/timeline/timeline_event_operations.hpp"
#include "core/timeline/story_date_operations.hpp"
#include "core/themes/theme_records.hpp"
#include "core/reports/report_records.hpp"
#include "core/app/update_file.hpp"
#include "core/app/update_install.hpp"
#include "core/app/update_status.hpp"
#include "ts_type_of.hpp"

namespace vorin {
namespace {

// A record the core writes: command answers and event payloads.
template <class T>
void received(TsModule& module) {
  // The type appears only as the template argument, so every instance has the same signature and
  // fits in the table as a RecordLine. The written side makes the declaration describe what the
  // core puts out. A type has a single slot in the module and so a single side: were
  // received<MetaPatch> added beside sent<MetaPatch>, claim() would find the slot with the other
  // side and record an error instead of making a second declaration. The last argument names who
  // asked for the type, for use in such a message.
  ts_declare<T>(module, TsSide::written, "the table of records");
}

// A record the front end writes as a command's argument: every key the core
// may go without is optional.
template <class T>
void sent(TsModule& module) {
  // The read side makes the declaration describe everything the core accepts, which can be looser
  // than what it writes. Choose between this and received() by the direction the value travels, as
  // the wrong one gives the front end a type with the wrong keys optional. The phrase is the same
  // as in received() because it tells only who asked; the side is spelled out separately by the
  // module, as in "wanted as the core reads it by the table of records but declared as the core
  // writes it".
  ts_declare<T>(module, TsSide::read, "the table of records");
}

using RecordLine = void (*)(TsModule&);

// One line per record, in the order of the generated file; the types a record
// contains follow it unless a line of their own came first.
constexpr RecordLine kFrontendRecords[] = {
    received<ErrorKind>,
    received<IpcError>,
    received<Counts>,
    received<CountsDelta>,
    received<CountUnit>,
    received<Targets>,
    received<NodeKind>,
    received<BinderNode>,
    received<BinderTree>,
    received<CreatedNode>,
    received<DocMeta>,
    received<DocRead>,
    sent<MetaPatch>,
    received<SyncSaveStamp>,
    received<WriteResult>,
    received<AssetInfo>,
    received<AssetAdded>,
    received<ExternalChange>,
    received<OpenProgress>,
    received<JobProgress>,
    received<AiStepProgress>,
    received<MentionsUpdated>,
    received<CodexPattern>,
    received<Mention>,
    received<Ink>,
    received<TagDef>,
    received<FieldType>,
    received<FieldDef>,
    received<PlotlineDef>,
    received<PlotColumn>,
    received<BeatDef>,
    received<PlotStructure>,
    received<PlotConfig>,
    received<CodexKindDef>,
    received<CodexEntry>,
    received<ProjectInfo>,
    received<ProjectBinding>,
    received<ProjectOpenContext>,
    received<ProjectSnapshot>,
    received<RecentProject>,
    received<StartupOutcome>,
    received<StartupProject>,
    received<AppCapabilities>,
    received<VersionKind>,
    received<CheckpointReason>,
    received<Version>,
    sent<DiffGranularity>,
    received<DiffOpKind>,
    received<DiffOp>,
    received<Diff>,
    received<TrashDeleted>,
    received<ConflictKind>,
    received<ConflictSource>,
    received<ConflictOwner>,
    received<ConflictCause>,
    received<ConflictInfo>,
    received<ConflictList>,
    received<ConflictArrival>,
    received<DocChange>,
    received<Resolution>,
    received<RefusalReason>,
    received<Child>,
    received<ConflictOrderStatus>,
    received<ConflictOrderEntry>,
    received<ConflictOrder>,
    received<ConflictFolderCompare>,
    received<ConflictDetail>,
    received<ConflictCompare>,
    received<HistoryLocation>,
    received<HistoryTrouble>,
    received<HistoryStatus>,
    received<VersionDoc>,
    received<RestoreResult>,
    received<ConflictResolved>,
    received<ConflictOutcome>,
    received<Committed>,
    received<TemplateFor>,
    received<TemplateInfo>,
    received<CodexCreated>,
    sent<CodexPatch>,
    received<CodexKindMade>,
    sent<CodexKindPatch>,
    sent<CodexKindMove>,
    received<GeneratedName>,
    received<ImportKind>,
    received<ImportIssueKind>,
    received<ImportIssue>,
    received<ImportReport>,
    received<ImportResult>,
    received<ResearchKind>,
    received<ResearchItem>,
    received<ResearchListing>,
    received<ResearchSkipReason>,
    received<ResearchSkip>,
    received<ResearchAdded>,
    received<ResearchCreated>,
    received<ResearchRemoved>,
    received<WebClipReason>,
    received<WebClipResult>,
    received<RevisionRound>,
    received<RevisionStatus>,
    received<RevisionMark>,
    received<RevisionMarks>,
    received<RevisionEnded>,
    received<NameSource>,
    received<CultureInfo>,
    received<NamesInfo>,
    sent<NameFilter>,
    sent<FamilyRequest>,
    received<FamilyNote>,
    received<FamilySuggestion>,
    sent<FamilyPlan>,
    received<FamilyCreated>,
    received<TextScope>,
    received<SearchScope>,
    sent<SearchQuery>,
    received<SearchHit>,
    received<SearchDoc>,
    received<SearchResults>,
    sent<HitRef>,
    received<ReplaceResult>,
    received<TextScope>,
    received<CollectionKind>,
    received<SmartQuery>,
    received<Collection>,
    received<CollectionSaved>,
    received<DayStat>,
    received<Streak>,
    received<StatsSeries>,
    received<SessionMode>,
    received<SessionStatus>,
    sent<BookPatch>,
    received<BoardNodeKind>,
    received<BoardEdgeKind>,
    received<BoardNode>,
    received<BoardEdge>,
    received<BoardInfo>,
    received<BoardData>,
    received<TimelineSnapshot>,
    received<ParsedWhen>,
    sent<DateInput>,
    sent<TimelineEvent>,
    sent<TimelineEventPatch>,
    received<CompileFormat>,
    received<CompilePreset>,
    received<CompileConfig>,
    received<CompileWarning>,
    received<CompileResult>,
    sent<TimelineScenePatch>,
    sent<TimelineCodexPatch>,
    received<AiRange>,
    received<AiPlaceItem>,
    received<AiPlaceOutcome>,
    received<AiPlacedItem>,
    received<AiPlaced>,
    received<AiUnmarked>,
    received<AiResolved>,
    received<AiProviderId>,
    received<AiSend>,
    received<AiModelRef>,
    received<AiCustomModel>,
    received<AiOpenrouterPin>,
    received<AiOpenrouterRoute>,
    received<AiEndpointInput>,
    sent<AiSettingsPatch>,
    received<AiEndpointFormat>,
    received<AiProviderStatus>,
    received<AiOverview>,
    received<AiConsent>,
    received<AiMcpInfo>,
    received<AiCodexCandidate>,
    received<AiMemoryRef>,
    received<AiTokens>,
    received<SceneMemory>,
    received<AiMemoryStatus>,
    received<AiMemoryScope>,
    received<AiMemoryEstimate>,
    received<AiFailure>,
    received<AiMemoryFailed>,
    received<AiMemoryBuilt>,
    received<AiModelSource>,
    received<AiModel>,
    received<AiModelList>,
    received<AiTestOk>,
    received<AiTestFailed>,
    received<AiTestResult>,
    received<AiOpenrouterHost>,
    received<AiOpenrouterHosts>,
    received<AiSigninOk<AiProviderStatus>>,
    received<AiSigninFailed>,
    received<AiSigninResultOf<AiProviderStatus>>,
    received<AiSignedOut>,
    received<AiThink>,
    received<AiTaskKind>,
    sent<AiTask>,
    received<AiEstimateReason>,
    received<AiTaskState>,
    received<AiTaskEstimate>,
    received<AiSynopsisItem>,
    received<AiDocItems>,
    received<AiCodexIdea>,
    received<AiCite>,
    received<AiTaskResult>,
    received<AiTaskAnswer>,
    received<PackId>,
    received<PackState>,
    received<PackFailure>,
    received<PackProgress>,
    received<PackInfo>,
    received<PacksStatus>,
    received<ThesaurusSense>,
    received<ThesaurusResult>,
    // The text pack_grammar_json answers, as the front end parses it.
    received<RawIdGrammar>,
    received<ThemeFile>,
    received<ThemesListing>,
    received<ReportDetails>,
    sent<ReportDraft>,
    received<ReportResult>,
    received<UpdateStatus>,
    sent<UpdateSettingsPatch>,
    received<UpdateRestart>,
};

}  // namespace

// Run this on the module before commands_text or events_text. Both reach records through
// ts_type_of_shape, which asks name_of() and records an error for a type without a slot, so a
// command that returns a new record needs that record in the table or inside one that is. Nothing
// is returned: a clash of names or sides goes to the module's errors(), which the caller has to
// look at before using the text. A clash does not stop the loop, so one run can gather several
// errors.
void declare_frontend_records(TsModule& module) {
  // The order of the calls decides the order of the slots, and with it the order of the generated
  // text. In an empty module received<ErrorKind> runs first and its declaration opens the text;
  // IpcError runs next and finds that slot taken if it needs the type. Moving a line can therefore
  // change records.ts, and the --check mode then reports a difference until the file is written
  // anew. A type listed twice for the same side, as TextScope is, gets Claim::known the second
  // time and keeps its first place.
  for (const RecordLine line : kFrontendRecords) line(module);
}

}  // namespace vorin
