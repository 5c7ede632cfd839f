// vorin-mcp driven by the official MCP client over stdio: the handshake, the
// tool list and its schemas, and every tool on a copy of the test project.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync, symlinkSync, writeFileSync, readdirSync, readFileSync, lstatSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, resolve, dirname, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import Ajv from 'ajv';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const server = process.env.VORIN_MCP ?? join(repo, 'build', 'bin', 'vorin-mcp');

let scratch;
let project;
let client;
let fingerprint;

// Every path below the folder with its kind and, for regular files, its bytes.
function treeHash(folder) {
  const hash = createHash('sha256');
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      const info = lstatSync(path);
      hash.update(`${relative(folder, path)} ${info.mode} ${info.size} ${info.ctimeMs}\n`);
      if (info.isDirectory()) walk(path);
      else if (info.isFile()) hash.update(readFileSync(path));
    }
  };
  walk(folder);
  return hash.digest('hex');
}

async function call(name, args) {
  const result = await client.callTool({ name, arguments: args });
  assert.equal(result.content.length, 1);
  assert.equal(result.content[0].type, 'text');
  return { isError: result.isError, text: result.content[0].text };
}

async function answer(name, args = {}) {
  const { isError, text } = await call(name, args);
  assert.equal(isError, false, text);
  return JSON.parse(text);
}

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), 'vorin-mcp-client-'));
  project = join(scratch, 'project');
  cpSync(join(repo, 'tests', 'data', 'mcp-fixture'), project, { recursive: true });
  // A FIFO and a link to a file outside the project, planted where entries live.
  writeFileSync(join(scratch, 'outside.md'), '---\nid: outside\n---\nsecret\n');
  symlinkSync(join(scratch, 'outside.md'), join(project, 'codex', 'lore', 'outside.md'));
  execFileSync('mkfifo', [join(project, 'codex', 'characters', 'pipe.md')]);
  fingerprint = treeHash(project);
  client = new Client({ name: 'vorin-test-client', version: '1.0.0' });
  await client.connect(new StdioClientTransport({ command: server, args: [project], stderr: 'ignore' }));
});

after(async () => {
  await client?.close();
  assert.equal(treeHash(project), fingerprint, 'the project folder changed');
  rmSync(scratch, { recursive: true, force: true });
});

test('the server introduces itself', () => {
  assert.deepEqual(client.getServerVersion(), { name: 'vorin', version: '0.1.0-beta.1' });
  assert.ok(client.getServerCapabilities().tools);
  assert.match(client.getInstructions(), /^Read-only access to one Vorin writing project/);
});

test('eight read-only tools with valid schemas', async () => {
  const { tools, nextCursor } = await client.listTools();
  assert.equal(nextCursor, undefined);
  assert.deepEqual(tools.map((t) => t.name),
    ['list_scenes', 'read_scene', 'search', 'list_codex', 'read_codex', 'read_memory', 'outline', 'stats']);
  const ajv = new Ajv({ strict: true });
  const samples = {
    list_scenes: [[{}, true], [{ limit: 1 }, false]],
    read_scene: [[{ id: 's-a' }, true], [{}, false], [{ id: 3 }, false]],
    search: [[{ query: 'x', kinds: ['lore'], limit: 5 }, true], [{ query: 'x', kinds: ['chapter'] }, false],
      [{ query: 'x', limit: 51 }, false]],
    list_codex: [[{}, true], [{ kind: 'ships' }, true]],
    read_codex: [[{ id: 'mara' }, true], [{ name: 'mara' }, false]],
    read_memory: [[{}, true], [{ scene_id: 's-a' }, true]],
    outline: [[{}, true]],
    stats: [[{}, true]],
  };
  for (const tool of tools) {
    assert.deepEqual(tool.annotations,
      { readOnlyHint: true, destructiveHint: false, idempotentHint: true, openWorldHint: false }, tool.name);
    assert.equal(tool.inputSchema.type, 'object');
    assert.equal(tool.inputSchema.additionalProperties, false);
    const validate = ajv.compile(tool.inputSchema);
    for (const [args, valid] of samples[tool.name]) {
      assert.equal(validate(args), valid, `${tool.name} ${JSON.stringify(args)}`);
    }
  }
});

test('scenes, outline and statistics', async () => {
  const scenes = await answer('list_scenes');
  assert.deepEqual(scenes.map((s) => s.id),
    ['s-storm', 'prologue', 's-b', 's-a', null, null, null, 's-deep']);
  const scene = await answer('read_scene', { id: 's-a' });
  assert.equal(scene.title, 'The Stairs');
  assert.match(scene.body, /^Mara climbed the lantern stairs\./);
  const outline = await answer('outline');
  assert.equal(outline.title, 'The Lantern Keeper');
  assert.deepEqual(outline.structure.beats.map((b) => b.id), ['hook', 'storm']);
  const stats = await answer('stats');
  assert.equal(stats.scenes, 8);
  assert.equal(stats.words, scenes.reduce((sum, s) => sum + s.words, 0));
  assert.deepEqual(stats.targets, { project: 90000, session: null, unit: 'words' });
});

test('search ranks scenes, entries and memory', async () => {
  const hits = await answer('search', { query: 'lantern storm', limit: 5 });
  assert.equal(hits.length, 5);
  for (let i = 1; i < hits.length; i++) assert.ok(hits[i - 1].score >= hits[i].score);
  const lore = await answer('search', { query: 'tide', kinds: ['lore'] });
  assert.deepEqual(lore.map((h) => [h.id, h.kind]), [['tides', 'lore']]);
  const memory = await answer('search', { query: 'gathers', kinds: ['memory'] });
  assert.deepEqual(memory.map((h) => [h.id, h.title]), [['s-a', 'The Stairs']]);
  assert.deepEqual(await answer('search', { query: 'secret' }), []);
});

test('codex and memory', async () => {
  const entries = await answer('list_codex');
  assert.deepEqual(entries.map((e) => e.id), ['anna', 'bob', 'jonah', 'mara', 'zed', 'lighthouse', 'tides', 'gull']);
  assert.deepEqual((await answer('list_codex', { kind: 'ships' })).map((e) => e.id), ['gull']);
  const mara = await answer('read_codex', { id: 'mara' });
  assert.deepEqual(mara.family, [{ of: 'jonah', relation: 'sibling' }]);
  assert.equal(mara.link, false);
  const memories = await answer('read_memory');
  assert.deepEqual(memories.map((m) => [m.id, m.stale]), [['s-storm', true], ['s-a', false]]);
  const full = await answer('read_memory', { scene_id: 's-a' });
  assert.equal(full.changed, false);
  assert.equal('shape' in full, false);
});

test('failures are tool results and the server keeps serving', async () => {
  const cases = [
    ['read_scene', {}, '`id` is required'],
    ['read_scene', { id: 'nope' }, 'not found: nope'],
    ['read_codex', { id: '../../outside' }, 'not found: ../../outside'],
    ['read_codex', { id: 'outside' }, 'not found: outside'],
    ['list_codex', { kind: 'Ships' }, 'unknown kind: Ships'],
    ['search', { query: 'x', kinds: ['Scene'] }, 'unknown kind: "Scene"'],
    ['no_such_tool', {}, 'unknown tool: no_such_tool'],
  ];
  for (const [name, args, text] of cases) {
    assert.deepEqual(await call(name, args), { isError: true, text }, name);
  }
  await client.ping();
});
