using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Text;

namespace Pelko.Tools
{
    // The game's compiler. A fresh mcs spends most of a small game's compile
    // starting the runtime, loading and compiling the compiler itself; kept
    // warm, this process does that once, when scripts/run's watcher starts
    // it, and each save is then only the compile. Every compile first
    // refuses numeric literals with digit separators, which this mcs reads
    // wrong.
    //
    // Served (no arguments): scripts/build-game writes one request at a time
    // to standard input: the folder to compile in, then mcs's arguments,
    // each ended by a NUL, and an empty one to end the request. The answer on
    // standard output is the compiler's messages, then a line of the record
    // separator (0x1E) and the status, 0 when the assembly was written. The
    // process ends when its standard input does.
    //
    // Once (--once FOLDER ARGUMENT...): one compile, its messages on
    // standard output, its status the process's.
    static class CompileServer
    {
        const char StatusMark = '\u001e';

        static int Main(string[] arguments)
        {
            // mcs.exe lies beside the base class library it compiles against.
            string runtimeFolder = Path.GetDirectoryName(typeof(object).Assembly.Location);
            MethodInfo compiler = Assembly.LoadFrom(Path.Combine(runtimeFolder, "mcs.exe"))
                .GetType("Mono.CSharp.CompilerCallableEntryPoint", true)
                .GetMethod("InvokeCompiler", new[] { typeof(string[]), typeof(TextWriter) });
            if (compiler == null)
            {
                Console.Error.WriteLine("pelko-compile-server: this mcs has no InvokeCompiler");
                return 1;
            }
            if (arguments.Length > 0)
            {
                if (arguments[0] != "--once" || arguments.Length < 2)
                {
                    Console.Error.WriteLine("usage: pelko-compile-server.exe [--once FOLDER ARGUMENT...]");
                    return 2;
                }
                var messages = new StringWriter { NewLine = "\n" };
                bool compiled = Compile(compiler, new List<string>(arguments).GetRange(1, arguments.Length - 1), messages);
                Console.Out.Write(messages.ToString());
                return compiled ? 0 : 1;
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
                bool compiled = Compile(compiler, request, messages);
                Answer(output, messages.ToString(), compiled);
            }
        }

        // REQUEST is the folder to compile in, then mcs's arguments; true
        // when the assembly was written.
        static bool Compile(MethodInfo compiler, List<string> request, StringWriter messages)
        {
            try
            {
                Directory.SetCurrentDirectory(request[0]);
                string[] arguments = request.GetRange(1, request.Count - 1).ToArray();
                var sources = new List<string>();
                foreach (string argument in arguments)
                {
                    if (!argument.StartsWith("-", StringComparison.Ordinal) && argument.EndsWith(".cs", StringComparison.Ordinal))
                        sources.Add(argument);
                }
                if (!DigitSeparators.Check(sources, messages))
                    return false;
                return (bool)compiler.Invoke(null, new object[] { arguments, messages });
            }
            catch (Exception failure)
            {
                Exception cause = failure is TargetInvocationException && failure.InnerException != null
                    ? failure.InnerException
                    : failure;
                messages.WriteLine("error: the compiler failed: " + cause);
                return false;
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
