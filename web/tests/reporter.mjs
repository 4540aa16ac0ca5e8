// What the browser tests print: a line per test as it ends (PASS or FAIL, its name and time),
// what it printed, and for a failure the error, the pages' last log lines and where its trace
// and screenshots were kept; then the line ./test looks for: "browser: N passed, N failed".
import path from 'node:path';

const repoDir = path.resolve(import.meta.dirname, '..', '..');
const indent = (text) => `  ${String(text).trimEnd().split('\n').join('\n  ')}`;

// The test file a case was registered in (its location is harness.mjs, which registers it).
const fileOf = (test) => {
  let suite = test.parent;
  while (suite && suite.type !== 'file') suite = suite.parent;
  return suite?.title ?? '?';
};

export default class Reporter {
  constructor() {
    this.passed = 0;
    this.failed = 0;
  }

  printsToStdio() {
    return true;
  }

  onBegin(config, suite) {
    this.total = suite.allTests().length;
    console.log(`browser: ${this.total} tests in ${config.workers} workers`);
  }

  onTestEnd(test, result) {
    const seconds = (result.duration / 1000).toFixed(1);
    const output = [...result.stdout, ...result.stderr].map(String).join('');
    if (result.status === 'passed') {
      this.passed++;
      console.log(`PASS ${test.title} (${seconds} s)`);
      if (output.trim()) console.log(output.trimEnd());
      return;
    }
    this.failed++;
    const why = result.status === 'failed' ? '' : ` [${result.status}]`;
    console.log(`FAIL ${test.title}${why} (${seconds} s, web/tests/${fileOf(test)})`);
    for (const e of result.errors) console.log(indent(e.stack ?? e.message ?? e.value));
    if (output.trim()) console.log(indent(output));
    for (const a of result.attachments) {
      if (a.body)
        console.log(
          indent(
            `${a.name}:\n${a.body
              .toString()
              .split('\n')
              .map((l) => `| ${l}`)
              .join('\n')}`,
          ),
        );
      else if (a.path) console.log(indent(`${a.name}: ${path.relative(repoDir, a.path)}`));
    }
  }

  onError(error) {
    this.failed++;
    console.log(`FAIL runner\n${indent(error.stack ?? error.message ?? error.value)}`);
  }

  onEnd() {
    if (this.total === 0) {
      console.log('no browser test matched');
      this.failed++;
    }
    console.log(`browser: ${this.passed} passed, ${this.failed} failed`);
  }
}
