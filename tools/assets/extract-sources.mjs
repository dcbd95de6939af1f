// Reads the first names and the offensive words out of the npm packages in package.json and
// writes them as plain lists for the asset program: node extract-sources.mjs NAMES WORDS.
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { allLocales } from '@faker-js/faker';

const require = createRequire(import.meta.url);
const [namesFile, wordsFile] = process.argv.slice(2);
if (!namesFile || !wordsFile) {
  console.error('usage: node extract-sources.mjs NAMES WORDS');
  process.exit(2);
}

// Scripts the game's text drawing shows as written: no right-to-left text and no script that
// needs its letters joined or reordered (those come out wrong without a shaping library).
const shownAsWritten =
  /^[\p{Script=Latin}\p{Script=Greek}\p{Script=Cyrillic}\p{Script=Armenian}\p{Script=Georgian}\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}\p{Script=Hangul}' -]+$/u;
// Long names crowd the result sheet and the name tags.
const MAX_NAME_CODE_POINTS = 14;

const names = new Set();
for (const code of Object.keys(allLocales).sort()) {
  const first = allLocales[code]?.person?.first_name;
  if (!first) continue;
  const lists = Array.isArray(first) ? [first] : [first.generic, first.female, first.male];
  for (const list of lists) {
    for (const raw of list ?? []) {
      const name = raw.normalize('NFC').trim();
      if (name.length > 0 && [...name].length <= MAX_NAME_CODE_POINTS && shownAsWritten.test(name)) {
        names.add(name);
      }
    }
  }
}
const sortedNames = [...names].sort((a, b) => (Buffer.compare(Buffer.from(a), Buffer.from(b))));
writeFileSync(namesFile, sortedNames.join('\n') + '\n');

// The languages whose lists are written in ASCII letters; a listed phrase or a word with
// other characters cannot match a name, which keeps only letters, digits and spaces.
const LANGUAGES = ['cs', 'da', 'de', 'en', 'es', 'fi', 'fr', 'hu', 'it', 'nl', 'no', 'pl', 'pt', 'sv', 'tr'];
const words = new Set();
for (const language of LANGUAGES) {
  for (const entry of require(`naughty-words/${language}.json`)) {
    const word = entry.toLowerCase();
    if (/^[a-z]+$/.test(word)) words.add(word);
  }
}
writeFileSync(wordsFile, [...words].sort().join('\n') + '\n');
console.log(`extract-sources: ${sortedNames.length} first names, ${words.size} words`);
