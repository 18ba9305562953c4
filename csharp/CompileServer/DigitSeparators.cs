using System.Collections.Generic;
using System.IO;

namespace Pelko.Tools
{
    // Debian's mcs accepts numeric literals with digit separators (1_000,
    // 0x_FF, 0b1010_1010) without a word and reads them wrong (1_000 as
    // 10000, 3_5 as 355), so a game's build refuses them before it
    // compiles. Each one found is a message in the compiler's own form,
    // FILE(LINE,COLUMN): error .... Comments, strings and character literals
    // are skipped; the code inside an interpolated string's holes is looked
    // at too.
    sealed class DigitSeparators
    {
        readonly string text;
        int at;
        readonly List<KeyValuePair<int, string>> found = new List<KeyValuePair<int, string>>();

        DigitSeparators(string text)
        {
            this.text = text;
        }

        // Writes a message for each literal with a separator in the files at
        // PATHS (relative to the current folder, as they are named in the
        // messages); true when there is none.
        public static bool Check(IEnumerable<string> paths, TextWriter messages)
        {
            bool clean = true;
            foreach (string path in paths)
            {
                string source;
                try
                {
                    source = File.ReadAllText(path);
                }
                catch (IOException)
                {
                    // Gone or unreadable since the build listed it: the
                    // compiler says so in its own words.
                    continue;
                }
                catch (System.UnauthorizedAccessException)
                {
                    continue;
                }
                var scanner = new DigitSeparators(source);
                scanner.Code(false);
                foreach (KeyValuePair<int, string> literal in scanner.found)
                {
                    messages.WriteLine(path + scanner.Position(literal.Key) + ": error: the numeric literal '" + literal.Value +
                                       "' has a digit separator ('_'), which Debian's mcs reads wrong ('1_000' as 10000, not 1000);" +
                                       " write it without '_'");
                    clean = false;
                }
            }
            return clean;
        }

        // "(LINE,COLUMN)" of the character at OFFSET, both from 1.
        string Position(int offset)
        {
            int line = 1;
            int lineStart = 0;
            for (int i = 0; i < offset; i++)
            {
                if (text[i] == '\n')
                {
                    line++;
                    lineStart = i + 1;
                }
            }
            return "(" + line + "," + (offset - lineStart + 1) + ")";
        }

        bool StartsWith(string prefix)
        {
            return at + prefix.Length <= text.Length && string.CompareOrdinal(text, at, prefix, 0, prefix.Length) == 0;
        }

        void SkipTo(string end)
        {
            int next = text.IndexOf(end, at, System.StringComparison.Ordinal);
            at = next < 0 ? text.Length : next + end.Length;
        }

        // Past a string or character literal whose opening quote is at `at`;
        // in an interpolated string ($"..."), the holes' code is scanned as
        // code.
        void Quoted(char quote, bool verbatim, bool interpolated)
        {
            at++;
            while (at < text.Length)
            {
                char next = text[at];
                if (interpolated && next == '{')
                {
                    if (StartsWith("{{"))
                    {
                        at += 2;
                        continue;
                    }
                    at++;
                    Code(true);
                    continue;
                }
                if (verbatim && next == quote)
                {
                    if (at + 1 < text.Length && text[at + 1] == quote)
                    {
                        at += 2;
                        continue;
                    }
                    at++;
                    return;
                }
                if (!verbatim && next == '\\')
                {
                    at += 2;
                    continue;
                }
                at++;
                if (next == quote || (next == '\n' && !verbatim))
                    return;
            }
        }

        // The scanning is written out by hand, not as regular expressions: a
        // build runs it in a fresh runtime, where compiling a Regex's code
        // would cost more than the scan.
        static bool IsAsciiDigit(char c)
        {
            return c >= '0' && c <= '9';
        }

        static bool IsAsciiLetter(char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }

        static bool IsHexDigit(char c)
        {
            return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }

        int DigitsEnd(int from)
        {
            while (from < text.Length && (IsAsciiDigit(text[from]) || text[from] == '_'))
                from++;
            return from;
        }

        // The end of the numeric literal at START, as C# writes one, with
        // separators anywhere: an optional 0x or 0b, hex digits, a
        // fraction, an exponent and a suffix.
        int NumberEnd(int start)
        {
            int end = start;
            if (end + 1 < text.Length && text[end] == '0' && "xXbB".IndexOf(text[end + 1]) >= 0)
                end += 2;
            while (end < text.Length && (IsHexDigit(text[end]) || text[end] == '_'))
                end++;
            if (end + 1 < text.Length && text[end] == '.' && DigitsEnd(end + 1) > end + 1)
                end = DigitsEnd(end + 1);
            if (end < text.Length && (text[end] == 'e' || text[end] == 'E'))
            {
                int digits = end + 1;
                if (digits < text.Length && (text[digits] == '+' || text[digits] == '-'))
                    digits++;
                if (DigitsEnd(digits) > digits)
                    end = DigitsEnd(digits);
            }
            while (end < text.Length && IsAsciiLetter(text[end]))
                end++;
            return end;
        }

        // Past the identifier at START, or past its first character when
        // that starts none.
        int IdentifierEnd(int start)
        {
            char first = text[start];
            if (!IsAsciiLetter(first) && first != '_' && first != '@')
                return start + 1;
            int end = start + 1;
            while (end < text.Length && (IsAsciiLetter(text[end]) || IsAsciiDigit(text[end]) || text[end] == '_'))
                end++;
            return end;
        }

        // Code up to the end of the text, or in a hole up to its closing brace.
        void Code(bool inHole)
        {
            int depth = 0;
            while (at < text.Length)
            {
                char next = text[at];
                if (inHole)
                {
                    if (next == '{')
                    {
                        depth++;
                    }
                    else if (next == '}')
                    {
                        if (depth == 0)
                        {
                            at++;
                            return;
                        }
                        depth--;
                    }
                }
                if (StartsWith("//"))
                {
                    SkipTo("\n");
                }
                else if (StartsWith("/*"))
                {
                    SkipTo("*/");
                }
                else if (StartsWith("$@\"") || StartsWith("@$\""))
                {
                    at += 2;
                    Quoted('"', true, true);
                }
                else if (StartsWith("$\""))
                {
                    at++;
                    Quoted('"', false, true);
                }
                else if (StartsWith("@\""))
                {
                    at++;
                    Quoted('"', true, false);
                }
                else if (next == '"' || next == '\'')
                {
                    Quoted(next, false, false);
                }
                else if (char.IsDigit(next) || (next == '.' && at + 1 < text.Length && char.IsDigit(text[at + 1])))
                {
                    int end = NumberEnd(at);
                    string literal = text.Substring(at, end - at);
                    if (literal.IndexOf('_') >= 0)
                        found.Add(new KeyValuePair<int, string>(at, literal));
                    at = end > at ? end : at + 1;
                }
                else if (next == '_' || next == '@' || char.IsLetter(next))
                {
                    at = IdentifierEnd(at);
                }
                else
                {
                    at++;
                }
            }
        }
    }
}
