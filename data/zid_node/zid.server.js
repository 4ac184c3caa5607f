'use strict';
// Stand-in for the companion program that runs beside the unit: plain
// Node.js, no packages. The unit starts it as
//
//   nice -n 10 node zid.server.js --paramDir=DIR --cacheDir=DIR
//
// and talks to it over standard input and output: fields joined by
// "::%%::", every message ended by "::%EOM%::" (both directions; each
// message is written with one write). The end marks on what it sends can
// be left off, as other companions do: the environment variable
// ZID_END_MARKS at start, or the console command "marks", says "on" (every
// message, the default), "off" (none; only before the first mark) or
// "some" (every other request, the first one marked; notices always).
//
// What the unit makes of it, and so what this stand-in does to lose
// nothing:
//   - With the marks on, the unit puts together a message that reaches it
//     in pieces (within 1 s of its first byte) and tells apart messages
//     that reach it in one read: nothing is lost.
//   - Without marks (before the first one the unit sees) the unit can only
//     take each read as a message. Two writes in quick succession may
//     reach it in one read, and then it cannot always tell where the first
//     ends (a value runs into the next id): writes back to back lose any
//     number of requests, unanswered. So a message written without its
//     mark goes out alone: after a request nothing more is written until
//     the unit has answered it (or 9 s have passed); after a notice, which
//     gets no answer, nothing for NOTICE_GAP_MS, past the unit's own bound
//     of 1 s (the unit's companion thread runs at the lowest priority: a
//     unit that reads nothing for longer than that still glues the next
//     write to the notice; use the marks). 200 requests sent back to back
//     through the console are then all answered and carried out.
//   - Once the unit has seen a mark, it frames by marks until the
//     companion is started again (so "marks off" is refused then): a
//     message without its mark waits there for the next mark and is
//     dropped after 1 s (a request answered "1", a notice lost), and what
//     comes after a drop is no certain message until the next mark (its
//     id may be the rest of an id the drop cut). So with "some" notices
//     keep their marks, nothing is written after an unmarked request until
//     its answer ("1" after the unit's bound), and the write after it
//     begins with the mark the unit waited for: the message written then
//     begins at a certain boundary. Every request is answered.
//
// What it does:
// It serves no OPC UA. Device paths ("/media/usb-drive/...", "/run/...")
// lie under the root the unit's --paramDir shows: on the host the unit
// passes <root>/home/root/zid_node/assets, on the device the root is "/".
//
// Console for tests and technicians: a line-command socket
// <root>/run/zid-node.sock (mode 0600), e.g.
//   socat - UNIX-CONNECT:<root>/run/zid-node.sock
// Commands: help, status, log, gateway on|off, marks on|off|some, send RAW
// (write RAW to the unit, with the end mark as "marks" says, and print the
// reply of a request), opcua VALUE|stop (write ISTWERT_OPC_UA with the OPC
// UA mark every 2 s). Every answer ends with "ok" or "error: ...".
//
// It ends when the unit closes its standard input.

const fs = require('fs');
const net = require('net');
const path = require('path');

const SPLIT = '::%%::';
const EOM = '::%EOM%::';
const ASSETS = '/home/root/zid_node/assets';
const STICK = '/media/usb-drive/';
const SAMPLE_MS = 10000;
const RING_SIZE = 8640;
const MAX_COLUMNS = 2000;
const OPCUA_MS = 2000;
const REPLY_MS = 9000;
const MAX_INPUT = 1 << 20;
const MAX_LINE = 4096;
const MAX_CLIENTS = 4;
const ALARMS_MAX_BYTES = 1 << 20;
const LOG_LINES = 200;
const MISSING = -2147483648;
const UNIT_BOUND_MS = 1000;
const NOTICE_GAP_MS = UNIT_BOUND_MS + 200;

function argument(name) {
  const prefix = `--${name}=`;
  const a = process.argv.find((x) => x.startsWith(prefix));
  return a === undefined ? null : a.slice(prefix.length);
}

const paramDir = argument('paramDir');
const cacheDir = argument('cacheDir') || paramDir;
if (!paramDir || !cacheDir) {
  process.stderr.write('usage: zid.server.js --paramDir=DIR --cacheDir=DIR\n');
  process.exit(2);
}
const resolvedParamDir = path.resolve(paramDir);
const root = resolvedParamDir.endsWith(ASSETS) ? resolvedParamDir.slice(0, -ASSETS.length) : '';
const devicePath = (p) => root + p;
const alarmsFile = path.join(cacheDir, 'alarms.txt');

// --- log: standard error (the unit reads and drops it) and a ring for the console

const logLines = [];
function log(text) {
  const line = `${new Date().toISOString()} ${text}`;
  logLines.push(line);
  if (logLines.length > LOG_LINES) logLines.shift();
  process.stderr.write(line + '\n');
}
process.stderr.on('error', () => {});

// --- messages to the unit

let stopping = false;
process.stdout.on('error', () => shutdown('standard output closed'));
const MARKS = ['on', 'off', 'some'];
let endMarks = MARKS.includes(process.env.ZID_END_MARKS) ? process.env.ZID_END_MARKS : 'on';
let requestsSent = 0; // since the last "marks"
// Messages wait here while one written without its mark is still with the
// unit (see above): one per write, in order.
const outbox = [];
let awaiting = null;   // id of an unmarked request not yet answered
let quietUntil = 0;    // after an unmarked notice, while the unit frames by reads
let framed = false;    // a mark was written: the unit frames by marks
let markOwed = false;  // the last write lacked its mark, and the unit frames by marks
let flushTimer = null;
function send(fields) {
  if (stopping) return;
  outbox.push(fields);
  flush();
}
function flush() {
  while (outbox.length > 0 && awaiting === null && !stopping) {
    const wait = quietUntil - Date.now();
    if (wait > 0) {
      if (!flushTimer) flushTimer = setTimeout(() => { flushTimer = null; flush(); }, wait);
      return;
    }
    const fields = outbox.shift();
    // "some" leaves the mark off every other request; a notice gets no
    // answer to show what became of it, so it always goes out whole.
    const notice = fields[0] === 'noreply';
    const mark = endMarks === 'on' || (endMarks === 'some' && (notice || requestsSent % 2 === 0));
    if (!notice) ++requestsSent;
    process.stdout.write((markOwed ? EOM : '') + fields.join(SPLIT) + (mark ? EOM : ''));
    framed = framed || mark;
    markOwed = framed && !mark;
    awaitReply(fields[0]);
    if (!mark) {
      if (!notice) awaiting = fields[0];
      else if (!framed) quietUntil = Date.now() + NOTICE_GAP_MS;
    }
  }
}
// The unit has answered request ID, or it never will.
function settled(id) {
  if (awaiting !== id) return;
  awaiting = null;
  flush();
}
// Names of the unit's own messages, which no request id may take.
const UNIT_MESSAGES = ['isLinkdockAvailable', 'alarm', 'disableAlarm', 'excelExport', 'resetAndAllowAdoption'];

// Requests of ours waiting for the unit's reply, by id.
const pending = new Map();
let requestCount = 0;
function request(prefix, fields, onReply, onTimeout) {
  const id = `${prefix}${++requestCount}`;
  ask(id, fields, onReply, onTimeout);
}
function ask(id, fields, onReply, onTimeout) {
  pending.set(id, { onReply, onTimeout, timer: null });
  send([id, ...fields]);
}
// The wait for a reply runs from the request's write, not from its queueing:
// requests queued behind unmarked ones would otherwise give up unsent and go
// out back to back.
function awaitReply(id) {
  const waiting = pending.get(id);
  if (!waiting || waiting.timer) return;
  waiting.timer = setTimeout(() => {
    pending.delete(id);
    settled(id);
    if (waiting.onTimeout) waiting.onTimeout();
  }, REPLY_MS);
}

// --- messages from the unit

let input = Buffer.alloc(0);
process.stdin.on('data', (chunk) => {
  input = Buffer.concat([input, chunk]);
  for (let end = input.indexOf(EOM); end >= 0; end = input.indexOf(EOM)) {
    const message = input.subarray(0, end).toString('utf8');
    input = input.subarray(end + EOM.length);
    handle(message);
  }
  if (input.length > MAX_INPUT) {
    log(`input without end mark dropped (${input.length} bytes)`);
    input = Buffer.alloc(0);
  }
});
process.stdin.on('end', () => shutdown('standard input closed'));
process.stdin.on('error', () => shutdown('standard input failed'));

function handle(message) {
  const fields = message.split(SPLIT);
  const name = fields[0];
  const payload = fields.slice(1).join(SPLIT);
  const waiting = pending.get(name);
  if (waiting) {
    pending.delete(name);
    clearTimeout(waiting.timer);
    settled(name);
    waiting.onReply(payload);
    return;
  }
  switch (name) {
    case 'isLinkdockAvailable':
      send(['noreply', 'isLinkdockAvailableResponse', gateway ? '1' : '0']);
      break;
    case 'alarm':
      recordAlarm(payload);
      break;
    case 'disableAlarm':
      log(`alarm cleared: code ${payload}`);
      break;
    case 'excelExport':
      exportProcessData(payload);
      break;
    case 'resetAndAllowAdoption':
      log(`gateway adoption reset and allowed for ${payload} ms`);
      break;
    default:
      log(`unknown message: ${message.slice(0, 100)}`);
  }
}

// --- gateway

let gateway = false;

// --- alarm history

const isInteger = (s) => /^-?\d{1,10}$/.test(s);

function recordAlarm(payload) {
  const cut = payload.indexOf(':ALARM_SEPARATOR:');
  const head = (cut < 0 ? payload : payload.slice(0, cut)).split(';');
  const text = cut < 0 ? '' : payload.slice(cut + ':ALARM_SEPARATOR:'.length);
  if (head.length !== 4 || !head.every(isInteger)) {
    log(`alarm refused: ${payload.slice(0, 100)}`);
    return;
  }
  const line = [Date.now(), ...head, text.replace(/[\r\n]/g, ' ')].join(';') + '\n';
  try {
    fs.mkdirSync(cacheDir, { recursive: true });
    fs.appendFileSync(alarmsFile, line);
    trimAlarms();
    log(`alarm raised: code ${head[0]}`);
  } catch (e) {
    log(`alarm not recorded: ${e.message}`);
  }
}

// The history keeps its newest half once it passes its size.
function trimAlarms() {
  if (fs.statSync(alarmsFile).size <= ALARMS_MAX_BYTES) return;
  const lines = fs.readFileSync(alarmsFile, 'utf8').split('\n').filter((l) => l.length > 0);
  const kept = lines.slice(Math.floor(lines.length / 2));
  const temp = alarmsFile + '.tmp';
  fs.writeFileSync(temp, kept.join('\n') + '\n');
  fs.renameSync(temp, alarmsFile);
}

// --- process data: a ring of samples of the unit's value list

const columns = [];           // parameter ids in order of first appearance
const columnOf = new Map();   // id -> column
const decimals = [];          // per column, as last reported
const ring = [];              // { time, values: Int32Array }
let ringNext = 0;
let unitAnswers = true;

function sample() {
  request('zid', ['get_param_data'], (payload) => {
    if (!unitAnswers) log('the unit answers get_param_data again');
    unitAnswers = true;
    storeSample(payload);
  }, () => {
    if (unitAnswers) log('the unit does not answer get_param_data');
    unitAnswers = false;
  });
}

// The value list: a header "TIMESTAMP;PARA_IDX;PARA_WERT;..." (once for the
// unit, once more for the distributors), then one line per parameter:
// time;id;value;min;max;unit text;decimals.
function storeSample(list) {
  const values = new Map();
  for (const line of list.split(/\r?\n/)) {
    const f = line.split(';');
    if (f.length < 7 || f[0] === 'TIMESTAMP' || !isInteger(f[2]) || !/^\d$/.test(f[6])) continue;
    values.set(f[1], { value: Number(f[2]), decimals: Number(f[6]) });
  }
  if (values.size === 0) return;
  for (const [id, v] of values) {
    if (!columnOf.has(id) && columns.length < MAX_COLUMNS) {
      columnOf.set(id, columns.length);
      columns.push(id);
    }
    if (columnOf.has(id)) decimals[columnOf.get(id)] = v.decimals;
  }
  const row = new Int32Array(columns.length).fill(MISSING);
  for (const [id, v] of values) {
    if (columnOf.has(id)) row[columnOf.get(id)] = v.value;
  }
  ring[ringNext] = { time: Date.now(), values: row };
  ringNext = (ringNext + 1) % RING_SIZE;
}

function samplesSince(from) {
  const ordered = ring.length < RING_SIZE ? ring : ring.slice(ringNext).concat(ring.slice(0, ringNext));
  return ordered.filter((s) => s.time >= from);
}

const two = (n) => String(n).padStart(2, '0');
function localTime(ms) {
  const d = new Date(ms);
  return `${two(d.getDate())}.${two(d.getMonth() + 1)}.${d.getFullYear()} ` +
    `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
}
function scaled(value, places) {
  if (value === MISSING) return '';
  return places > 0 ? (value / 10 ** places).toFixed(places) : String(value);
}

function csv(samples) {
  const lines = [['TIME', ...columns].join(';')];
  for (const s of samples) {
    const fields = [localTime(s.time)];
    for (let c = 0; c < columns.length; ++c)
      fields.push(c < s.values.length ? scaled(s.values[c], decimals[c] || 0) : '');
    lines.push(fields.join(';'));
  }
  return lines.join('\r\n') + '\r\n';
}

// A real folder, not a link, from the root down.
function realFolder(devicePathOfFolder) {
  let p = root;
  for (const part of devicePathOfFolder.split('/').filter((x) => x.length > 0)) {
    p += '/' + part;
    const st = fs.lstatSync(p, { throwIfNoEntry: false });
    if (!st || st.isSymbolicLink() || !st.isDirectory()) return false;
  }
  return true;
}

// Whether the stick's mount point is the root of a mounted file system, so
// that an export never lands on internal storage under a bare mount point.
// On the device the mount point lies on another device than its parent
// folder; on a host root the host's stand-in of "mount" keeps its table in
// <root>/var/lib/host-mounts/<device>/mountpoint (the mount point's device
// path).
function stickMounted() {
  const mountPoint = path.posix.normalize(STICK).replace(/\/+$/, '');
  if (!realFolder(mountPoint)) return false;
  try {
    if (root === '') return fs.statSync(mountPoint).dev !== fs.statSync(path.posix.dirname(mountPoint)).dev;
    const table = devicePath('/var/lib/host-mounts');
    return fs.readdirSync(table).some((device) => {
      const entry = path.join(table, device, 'mountpoint');
      return fs.existsSync(entry) && path.posix.normalize(fs.readFileSync(entry, 'utf8')) === mountPoint;
    });
  } catch (e) {
    return false;
  }
}

// Writes all of BYTES to FD: a short write (a full medium) goes on with the
// rest, which then fails with the medium's error.
function writeAll(fd, bytes) {
  for (let done = 0; done < bytes.length;) {
    const n = fs.writeSync(fd, bytes, done, bytes.length - done);
    if (n <= 0) throw new Error(`write returned ${n}`);
    done += n;
  }
}

// "processdata;<file>;<period in ms>". The file must be a plain file name
// in the stick's top folder, and the stick must be mounted; it is written
// under a temporary name opened without following links, every write, the
// flush and the close checked, and only then renamed over the target, so
// that the export never writes through a link and never leaves a partial
// file: on any failure the temporary file is removed and the target left
// as it was. A failed export sends no notice: the unit then reports that
// the export failed.
function exportProcessData(payload) {
  const f = payload.split(';');
  const name = f.length === 3 && f[1].startsWith(STICK) ? f[1].slice(STICK.length) : '';
  if (f[0] !== 'processdata' || !/^\d{1,15}$/.test(f[2] || '') ||
      !/^[A-Za-z0-9_-][A-Za-z0-9._-]*\.csv$/.test(name)) {
    log(`export refused: ${payload.slice(0, 100)}`);
    return;
  }
  if (!stickMounted()) {
    log(`export failed: no stick mounted on ${STICK}`);
    return;
  }
  const target = devicePath(STICK + name);
  const temp = devicePath(`${STICK}.${name}.tmp`);
  const samples = samplesSince(Date.now() - Number(f[2]));
  let fd = -1;
  try {
    fs.rmSync(temp, { force: true });
    const c = fs.constants;
    fd = fs.openSync(temp, c.O_WRONLY | c.O_CREAT | c.O_EXCL | c.O_NOFOLLOW, 0o644);
    writeAll(fd, Buffer.from(csv(samples), 'utf8'));
    fs.fsyncSync(fd);
    const closing = fd;
    fd = -1;
    fs.closeSync(closing);
    fs.renameSync(temp, target);
  } catch (e) {
    if (fd >= 0) {
      try { fs.closeSync(fd); } catch (ignored) { /* the write already failed */ }
    }
    try {
      fs.rmSync(temp, { force: true });
    } catch (r) {
      log(`partial export not removed: ${r.message}`);
    }
    log(`export failed: ${e.message}`);
    return;
  }
  log(`exported ${samples.length} samples to ${STICK + name}`);
  send(['noreply', 'outputProcessData']);
}

// --- OPC UA actual value fed from the console

let opcuaTimer = null;
let opcuaValue = null;
let opcuaTaken = true;
function feedOpcua() {
  request('opc', ['set_param', 'ISTWERT_OPC_UA', String(opcuaValue), '1'], (reply) => {
    if ((reply === '0') !== opcuaTaken) log(`the unit ${reply === '0' ? 'takes' : 'refuses'} the OPC UA value`);
    opcuaTaken = reply === '0';
  });
}

// --- console

const socketPath = devicePath('/run/zid-node.sock');
const clients = new Set();

function command(line, answer) {
  const [word, ...rest] = line.trim().split(/\s+/);
  const arg = line.trim().slice(word.length).trim();
  switch (word) {
    case 'help':
      answer('help | status | log | gateway on|off | marks on|off|some | send ID::%%::NAME[::%%::FIELD...] | ' +
        'opcua VALUE|stop\nok\n');
      return;
    case 'status':
      answer(`gateway ${gateway ? 'on' : 'off'}; samples ${ring.length}; columns ${columns.length}; ` +
        `opcua ${opcuaTimer ? opcuaValue : 'off'}; unit answers ${unitAnswers ? 'yes' : 'no'}; ` +
        `end marks ${endMarks}\nok\n`);
      return;
    case 'marks':
      if (rest.length !== 1 || !MARKS.includes(rest[0])) break;
      if (rest[0] === 'off' && framed) {
        // The unit would hold every unmarked message for a mark and drop it.
        answer('error: the unit frames by end marks until the companion is started again\n');
        return;
      }
      endMarks = rest[0];
      requestsSent = 0;
      log(`end marks ${endMarks}`);
      answer('ok\n');
      return;
    case 'log':
      answer(logLines.map((l) => l + '\n').join('') + 'ok\n');
      return;
    case 'gateway':
      if (rest.length !== 1 || (rest[0] !== 'on' && rest[0] !== 'off')) break;
      gateway = rest[0] === 'on';
      log(`gateway ${rest[0]}`);
      answer('ok\n');
      return;
    case 'opcua':
      if (rest.length !== 1) break;
      if (rest[0] === 'stop') {
        clearInterval(opcuaTimer);
        opcuaTimer = null;
        answer('ok\n');
        return;
      }
      if (!/^-?\d{1,5}$/.test(rest[0]) || Number(rest[0]) < -32768 || Number(rest[0]) > 32767) break;
      opcuaValue = Number(rest[0]);
      clearInterval(opcuaTimer);
      opcuaTimer = setInterval(feedOpcua, OPCUA_MS);
      feedOpcua();
      answer('ok\n');
      return;
    case 'send': {
      const fields = arg.split(SPLIT);
      if (fields.length < 2 || fields[0].length === 0 || arg.includes(EOM)) break;
      if (fields[0] === 'noreply') {
        send(fields);
        answer('sent\nok\n');
        return;
      }
      if (pending.has(fields[0]) || UNIT_MESSAGES.includes(fields[0])) {
        answer('error: id in use\n');
        return;
      }
      ask(fields[0], fields.slice(1), (payload) => answer(`${payload}\nok\n`), () => answer('error: no reply\n'));
      return;
    }
    default:
  }
  answer(`error: unknown command "${line.trim().slice(0, 60)}" (try help)\n`);
}

function startConsole() {
  try {
    fs.mkdirSync(path.dirname(socketPath), { recursive: true });
    const st = fs.lstatSync(socketPath, { throwIfNoEntry: false });
    if (st && st.isSocket()) fs.unlinkSync(socketPath);
  } catch (e) {
    log(`console not available: ${e.message}`);
    return null;
  }
  const server = net.createServer((conn) => {
    if (clients.size >= MAX_CLIENTS) {
      conn.end('error: too many clients\n');
      return;
    }
    clients.add(conn);
    let buffer = '';
    const answer = (text) => { if (!conn.destroyed) conn.write(text); };
    conn.setEncoding('utf8');
    conn.on('data', (data) => {
      buffer += data;
      for (let nl = buffer.indexOf('\n'); nl >= 0 || buffer.length > MAX_LINE; nl = buffer.indexOf('\n')) {
        if (nl < 0 || nl > MAX_LINE) {
          conn.end('error: line too long\n');
          buffer = '';
          return;
        }
        const line = buffer.slice(0, nl);
        buffer = buffer.slice(nl + 1);
        if (line.trim().length > 0) command(line, answer);
      }
    });
    conn.on('error', () => {});
    conn.on('close', () => clients.delete(conn));
  });
  server.on('error', (e) => log(`console not available: ${e.message}`));
  // Which socket file is ours: a companion the unit started anew takes the
  // path over, and ours must then not be removed in its place at our end.
  server.on('listening', () => {
    try { consoleInode = socketIdentity(fs.lstatSync(socketPath, { bigint: true })); } catch (e) { consoleInode = null; }
  });
  // The socket file is made inside listen() with the owner's rights only.
  const umask = process.umask(0o177);
  try {
    server.listen(socketPath);
  } finally {
    process.umask(umask);
  }
  return server;
}

// --- start and end

let consoleServer = null;
let consoleInode = null;
// A socket file by its inode and the nanosecond it was made: a file system
// may give the next socket on the path the inode number of a removed one.
function socketIdentity(st) { return `${st.dev}:${st.ino}:${st.ctimeNs}`; }
let sampleTimer = null;

function shutdown(why) {
  if (stopping) return;
  stopping = true;
  log(`ending: ${why}`);
  clearInterval(sampleTimer);
  clearInterval(opcuaTimer);
  for (const c of clients) c.destroy();
  if (consoleServer) {
    // Closing the server removes the file on its path: only while that is
    // still ours (a companion started after us may have taken it over; our
    // listening handle ends with the process).
    let ours = false;
    try {
      const st = fs.lstatSync(socketPath, { bigint: true, throwIfNoEntry: false });
      ours = Boolean(st) && consoleInode !== null && socketIdentity(st) === consoleInode;
    } catch (e) { /* already gone */ }
    if (ours) {
      consoleServer.close();
      try { fs.unlinkSync(socketPath); } catch (e) { /* already gone */ }
    }
  }
  process.exit(0);
}
process.on('SIGTERM', () => shutdown('SIGTERM'));
process.on('SIGINT', () => shutdown('SIGINT'));

try {
  fs.mkdirSync(cacheDir, { recursive: true });
} catch (e) {
  log(`cache folder not available: ${e.message}`);
}
consoleServer = startConsole();
send(['noreply', 'readyToReceive']);
sample();
sampleTimer = setInterval(sample, SAMPLE_MS);
log(`started (root "${root || '/'}")`);
