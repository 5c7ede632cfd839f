// The guide's lessons in English.

#include "core/guide/guide_lessons.hpp"

namespace vorin {

// The place in the array is the lesson's number, so a lesson moved here must move in the chapter
// order and in the other language's array too. An extra text does not compile, but a missing one
// does and leaves an empty view at the end. The `extern` declaration in the header gives this
// const array external linkage. Each text opens with its "# " heading directly after the opening
// parenthesis, since a line break there would become part of it. A closing parenthesis followed at
// once by a double quote ends the raw string, so the prose must not contain that pair.
const std::string_view kGuideLessonsEn[kGuideLessonCount] = {
    R"(# Start here

Welcome to Vorin. This little book is a guide you can read, change and even delete: it is an ordinary project, kept apart from your own.

The window is your desk. On the left is the contents list, the binder, with your chapters and scenes. In the middle is the page you are writing, and on the right the inspector shows what belongs to the scene you have open: its synopsis, its status, its notes. Both side panes fold away when you want only the text.

You never need to save. Every word is written to disk a moment after you type it, and the status line under the page says "Saved" once it is there. Ctrl+S saves at once if you like the habit.

Spelling, grammar and a thesaurus can work without a connection. They come as language packs you install once from the settings, and you can leave them out entirely.

When you want to look something up again, this guide is in Help, next to the list of shortcuts. If something goes wrong, Help also has a way to report a problem to us, with a screenshot if that makes it clearer. Turn the page to the next scene whenever you are ready.
)",
    R"(# Chapters and scenes

A book in Vorin is made of chapters and scenes. A chapter is a folder in the binder and a scene is a document inside it; you can nest folders as deep as your story needs.

Press Ctrl+N to add a new scene after the one you are in, or Ctrl+Shift+N to add a folder. Give it a title straight away, or later with F2. Drag a scene in the binder to move it, or use Alt+Up and Alt+Down to move it one place at a time. Drop it on a folder to put it inside.

Each scene is a plain text file in the project folder, named after its title, and each folder is a real folder. Renaming a scene renames its file, so what you see in the binder is what you find on disk.

Pressing Delete does not destroy anything: the scene goes to the trash at the bottom of the binder, where you can open it, read it and put it back where it was. Only when you empty the trash is it gone for good, and Vorin asks you first.

You can write a whole book in one long scene if that suits you. Splitting it can wait until the day you want to move things around.
)",
    R"(# Bold, italics, and headings

Vorin keeps its formatting simple so that your text stays readable anywhere. Press Ctrl+B for bold and Ctrl+I for italics; press them again to take the formatting off.

When you select a few words, a small bubble appears above them with the same choices, and a few more: a heading, a quotation, a comment. Use it with the mouse, or ignore it and keep typing.

Behind the scenes the formatting is stored as Markdown, the plain marks many writers already know: two asterisks around bold words, one around italics, and a hash sign at the start of a heading line. The editor hides most of these marks while you write and shows them again when your cursor is next to them, so you can see exactly what is there.

Because the marks are plain text, any other editor can open your scenes and nothing is locked inside a format of ours. When you compile the book, the marks become real bold, real italics and real headings.

If plain words are all you need, that is perfectly fine. The formatting will be there the day a word needs weight.
)",
    R"(# Your book as cards

Sometimes you want to see the shape of a book rather than its sentences. Select a chapter and open the corkboard: every scene becomes an index card with its title and its synopsis, and you can drag the cards to change their order.

The outliner shows the same scenes as rows of a table, with their word counts, their status and any fields you add. It is a good place to check which scenes are drafts and which are finished.

Each scene can carry a status, such as "To do", "First draft" or "Done", and a label with a colour, which shows as a small mark in the binder. A synopsis is a sentence or two about what happens; write it in the inspector, and the card and the outliner show it.

Nothing on the cards is a separate copy. Move a card and the scene moves in the binder; edit a synopsis and it is the same synopsis everywhere.

Many writers never use cards at all, and others plan a whole book on them before they write a line. Try them when you feel lost in the middle of the story, not before.
)",
    R"(# People, places, and things

The Codex is where you keep what your story is made of: characters, places, objects, groups, anything you need to remember. Each entry has a name, other names it goes by, a description and whatever fields you like.

Once an entry exists, Vorin notices its names in your scenes and marks them softly in the text. Hover over a marked name to see the entry, or open it beside the page. The inspector lists which entries a scene mentions, and each entry lists the scenes it appears in.

To make an entry, select a name in the text and choose to add it to the Codex, or create one from the Codex itself. If you need a name in the first place, the name generator suggests names by language and era, and you can keep a shortlist of the ones you like.

For a family saga, the family tree draws parents, children and marriages from the entries, and the pin-board lets you lay out people and places as cards with lines between them.

A story with three characters may never need any of this. The Codex is here for the day you forget the colour of somebody's eyes.
)",
    R"(# Notes in the margin

Not every word on the page belongs to the story. Vorin gives you three kinds of notes that stay out of the way of the text.

A comment is a note to yourself attached to a few words: "check this date", "too slow". Select the words and add a comment; it shows in the margin and never appears in the finished book.

A footnote belongs to the book itself. Place the cursor, add a footnote, and write it; when you compile, it is numbered and placed as the format expects, at the foot of the page or the end of the chapter.

Suggestions are changes you are not sure about yet. Mark a passage as a suggested insertion or deletion and decide later: accept it and it becomes part of the text, reject it and the text is as it was. They are stored as plain marks in the file, so an editor or a friend can make suggestions too.

If you write straight through without looking back, you can leave the margin empty. Notes are here for when you start revising.
)",
    R"(# Never lose a draft

Vorin keeps a history of your project, so that nothing you wrote is ever truly lost. While you work it makes checkpoints by itself, quietly, every so often and whenever you leave the window.

You can also make a snapshot of your own at any moment, with a name such as "Before the big cut". Snapshots are easy to find again in the history list, among the checkpoints.

Open the history to see every version of a scene. Pick one and Vorin shows it next to the present text, with what was added and what was removed marked in colour. If you like the old version better, restore it; the present text is kept as a version first, so even a restore can be undone.

The history lives inside the project folder, so it travels with your book when you copy or back it up. It uses the same plain files as the rest of the project and does not need a connection.

You do not need to think about versions while you write. The history works on its own, and it will be there the day you regret a cut.
)",
    R"(# Plotting the story

Some writers plan, some discover the story as they go, and most do a little of both. Vorin has tools for planning that never get in the way of the writing.

The plot grid sets your chapters side by side as columns and your plotlines as rows. A plotline is one thread of the story: the romance, the mystery, a character's fall. Put a card where a thread moves forward in a chapter, and you see at a glance where a thread is missing for too long.

Beats are the turning points of a story, such as the inciting incident or the midpoint. Choose a beat sheet, and Vorin shows where each beat falls in the length of your book, and which scene carries it.

If you would like a hand, the guided plan asks you a few questions about your story and suggests a structure of chapters and beats to start from. You can change every part of it afterwards.

None of this is required to write a novel. Come back to plotting when a story grows too big to hold in your head.
)",
    R"(# Focus and targets

Writing goes best without distractions. Press F11 for focus mode: the binder and the inspector disappear, the title bar fades, and only your text stays on the screen. Move the mouse to bring the controls back, or press F11 again to leave.

The status line under the page counts the words and characters of the scene, and of your selection when you have one. It also counts the words of this session, the time since you opened the project.

You can set targets in the settings: a length for the whole book, a number of words for each session, and a deadline if you have one. Vorin then shows how far along you are, and the statistics page draws your progress day by day, so you can see the weeks when the book moved.

Targets are only for you. Nothing happens when you miss one; there are no alarms and no reminders, just a quiet count.

If counting words takes the joy out of writing, leave the targets empty. They can wait until a deadline makes them useful.
)",
    R"(# Research beside your book

A novel often needs more than its own words: photographs of a town, an old map, articles, your own notes. The research folder keeps all of this inside the project, next to the book.

Add files by importing them or dropping them onto the research list. Pictures, PDF documents and text files open right in Vorin, beside the scene you are writing, so you can look at a photograph while you describe it. Each file can be up to 100 MB.

Research notes are short documents of your own that are not part of the book: a timeline of the war, a list of street names. Write them like scenes; they are never compiled into the book.

Web clips save a page from the internet as a note, with its text and pictures and the address it came from, so you can read it later even if the page disappears. Clips have a size limit of their own, and Vorin tells you plainly when a page is too large to keep.

A story set in your own street may need no research at all. This folder will be waiting when a story takes you somewhere new.
)",
    R"(# Sharing your book

Sooner or later you will want to give your book to someone: a friend, an editor, a publisher, a reader. Compiling turns the scenes of your project into one finished file.

Open the compile view and choose a format. A Word document (DOCX) is what most editors and agents ask for. EPUB is the format of electronic books. PDF gives a book laid out in pages, ready to print or to send. Plain Markdown and a web page are there too.

You choose which chapters go in, how chapter titles are written, which font the text uses and whether comments and suggestions are left out. Vorin remembers your choices for the next time, so compiling again after a round of changes takes a moment.

Compiling never changes your project. It reads the scenes as they are and writes a new file wherever you choose; you can compile as often as you like.

You do not need any of this until the book is ready to leave your desk. Keep writing; the compile will be here when the last page is done.
)",
    R"(# Your files stay yours

A Vorin project is a plain folder. Every scene is a text file, every chapter a real folder, and the project settings a small text file at the top. You can open the folder in any file manager, read your scenes in any editor and copy the whole book onto a stick.

This also means you can keep the project in a folder that a sync tool shares between your computers. Vorin notices when files change on disk while it is open and takes the new text in.

If you edit the same scene on two computers before they sync, the sync tool may leave two copies. Vorin finds such copies and shows both versions side by side, so you can keep one, keep the other, or keep both as separate scenes. Nothing is thrown away without asking.

No account is needed, and nothing about your book is sent anywhere. The only time Vorin uses the internet is when you ask it to, for a web clip, a language pack or a problem report.

If you write on one computer, there is nothing to set up here. It is good to know that your book will never be locked away.
)",
    R"(# The story in time

Stories happen in time, and keeping the order of events straight is hard in a long book. The timeline lays out the events of your story along a line, in story time rather than in the order you tell them.

An event can be a scene or something that happens off the page: a birth, a battle, a letter sent. Give it a date, or only a year, or a span from one date to another, and Vorin places it on the line. Link an event to the Codex entries it involves, and the timeline can show one character's story on its own.

Not every world uses our calendar. Choose another calendar, or describe your own with its months and its years, and dates are written and counted the way your world counts them.

Characters with a birth date and a death date show their lifespans as bars, so you can see who was alive when, and how old each person was at every event.

Many stories never need a timeline. When you catch yourself counting years on your fingers, it will be here.
)",
};

}  // namespace vorin
