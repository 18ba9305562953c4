using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Text;

namespace Pelko.Tools
{
    // The game's compiler kept warm between builds. A fresh mcs spends most
    // of a small game's compile starting the runtime, loading and compiling
    // the compiler itself; this process does that once, when scripts/run's
    // watcher starts it, and each save is then only the compile.
    //
    // scripts/build-game writes one request at a time to standard input:
    // the folder to compile in, then mcs's arguments, each ended by a NUL,
    // and an empty one to end the request. The answer on standard output is
    // the compiler's messages, then a line of the record separator (0x1E)
    // and the status, 0 when the assembly was written. The process ends when
    // its standard input does.
    static class CompileServer
    {
        const char StatusMark = '\u001e';

        static int Main()
        {
            // mcs.exe lies beside the base class library it compiles against.
            string runtimeFolder = Path.GetDirectoryName(typeof(object).Assembly.Location);
            MethodInfo compile = Assembly.LoadFrom(Path.Combine(runtimeFolder, "mcs.exe"))
                .GetType("Mono.CSharp.CompilerCallableEntryPoint", true)
                .GetMethod("InvokeCompiler", new[] { typeof(string[]), typeof(TextWriter) });
            if (compile == null)
            {
                Console.Error.WriteLine("pelko-compile-server: this mcs has no InvokeCompiler");
                return 1;
            }
            var input = new BufferedStream(Console.OpenStandardInput());
            var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false)) { NewLine = "\n" };
            while (true)
            {
                List<string> request = ReadRequest(input);
                if (request == null)
                    return 0;
                if (request.Count == 0)
                {
                    Answer(output, "pelko-compile-server: a request names no folder\n", false);
                    continue;
                }
                var messages = new StringWriter { NewLine = "\n" };
                bool compiled;
                try
                {
                    Directory.SetCurrentDirectory(request[0]);
                    compiled = (bool)compile.Invoke(null, new object[] { request.GetRange(1, request.Count - 1).ToArray(), messages });
                }
                catch (Exception failure)
                {
                    Exception cause = failure is TargetInvocationException && failure.InnerException != null
                        ? failure.InnerException
                        : failure;
                    messages.WriteLine("error: the compiler failed: " + cause);
                    compiled = false;
                }
                Answer(output, messages.ToString(), compiled);
            }
        }

        // The fields up to the empty one; null at the end of the input
        // before a request starts.
        static List<string> ReadRequest(Stream input)
        {
            var fields = new List<string>();
            var field = new MemoryStream();
            while (true)
            {
                int next = input.ReadByte();
                if (next < 0)
                {
                    if (fields.Count == 0 && field.Length == 0)
                        return null;
                    throw new EndOfStreamException("the input ended inside a request");
                }
                if (next != 0)
                {
                    field.WriteByte((byte)next);
                    continue;
                }
                if (field.Length == 0)
                    return fields;
                fields.Add(Encoding.UTF8.GetString(field.ToArray()));
                field.SetLength(0);
            }
        }

        static void Answer(TextWriter output, string messages, bool compiled)
        {
            output.Write(messages);
            if (messages.Length > 0 && !messages.EndsWith("\n", StringComparison.Ordinal))
                output.Write('\n');
            output.Write(StatusMark);
            output.Write(compiled ? "0\n" : "1\n");
            output.Flush();
        }
    }
}
