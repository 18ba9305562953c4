using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;
using System.Text;
using System.Threading;

namespace Pelko.Testing
{
    // Finds the game's tests and runs one at a time, for the engine's test
    // runner, which gives each a fresh scene first.
    internal static class TestRunner
    {
        const BindingFlags AnyMethod =
            BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance | BindingFlags.Static | BindingFlags.DeclaredOnly;

        // Every [GameTest] method of the game's assemblies, one full name a
        // line ("Namespace.Class.Method"), sorted.
        internal static string ListTests()
        {
            var names = new List<string>();
            foreach (MethodInfo method in AllTestMethods())
                names.Add(NameOf(method));
            names.Sort(StringComparer.Ordinal);
            return string.Join("\n", names);
        }

        // Runs the test `name`: "" when it passed, else why it failed, the
        // first line the failure and its file and line, the stack after it.
        internal static string Run(string name)
        {
            MethodInfo method = null;
            foreach (MethodInfo candidate in AllTestMethods())
                if (NameOf(candidate) == name)
                    method = candidate;
            if (method == null)
                return "no [GameTest] method " + name;
            string misfit = WhyNotATest(method);
            if (misfit != null)
                return misfit;
            try
            {
                object instance = method.IsStatic ? null : Activator.CreateInstance(method.DeclaringType);
                method.Invoke(instance, null);
                return "";
            }
            catch (TargetInvocationException invocation) when (invocation.InnerException != null)
            {
                return Describe(invocation.InnerException);
            }
            catch (ThreadAbortException)
            {
                Thread.ResetAbort();
                return "timed out";
            }
            catch (Exception other)
            {
                return Describe(other);
            }
        }

        static IEnumerable<MethodInfo> AllTestMethods()
        {
            Assembly api = typeof(TestRunner).Assembly;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (assembly == api || !References(assembly, api))
                    continue;
                Type[] types;
                try
                {
                    types = assembly.GetTypes();
                }
                catch (ReflectionTypeLoadException partly)
                {
                    types = partly.Types;
                }
                foreach (Type type in types)
                    if (type != null)
                        foreach (MethodInfo method in type.GetMethods(AnyMethod))
                        if (method.IsDefined(typeof(GameTestAttribute), false))
                            yield return method;
            }
        }

        static bool References(Assembly assembly, Assembly api)
        {
            string apiName = api.GetName().Name;
            foreach (AssemblyName name in assembly.GetReferencedAssemblies())
                if (name.Name == apiName)
                    return true;
            return false;
        }

        static string NameOf(MethodInfo method) => method.DeclaringType.FullName.Replace('+', '.') + "." + method.Name;

        static string WhyNotATest(MethodInfo method)
        {
            if (!method.IsPublic || method.GetParameters().Length != 0 || method.ReturnType != typeof(void) ||
                method.ContainsGenericParameters)
                return "a [GameTest] method is public, takes no arguments and returns void: " + NameOf(method);
            if (!method.IsStatic && method.DeclaringType.GetConstructor(Type.EmptyTypes) == null)
                return "the class of a [GameTest] method needs a public constructor without arguments, " +
                    "or the method must be static: " + NameOf(method);
            return null;
        }

        static string Describe(Exception failure)
        {
            if (failure is ThreadAbortException)
            {
                Thread.ResetAbort();
                return "timed out";
            }
            if (failure is FrameFailedException)
                return WithHeadline(failure.Message);
            var text = new StringBuilder();
            text.Append(failure is AssertionException ? failure.Message : failure.GetType().FullName + ": " + failure.Message);
            string site = GameSite(failure);
            if (site != null)
                text.Append(" (").Append(site).Append(')');
            // A failed check is its line; an exception keeps its stack, down
            // to the test, without the runner's own frames.
            if (!(failure is AssertionException))
                foreach (string line in (failure.StackTrace ?? "").Split('\n'))
                    if (!IsRunnerFrame(line))
                        text.Append('\n').Append(line.TrimEnd());
            return text.ToString();
        }

        static bool IsRunnerFrame(string line) =>
            line.Trim().Length == 0 || line.Contains("System.Reflection.") || line.Contains(" Pelko.Testing.");

        // A frame's failure as "ERROR" shows it has the engine's report first
        // and the game's exception after the first blank line: the
        // exception's first line and its innermost line in the game's own
        // files go on top.
        static string WithHeadline(string report)
        {
            string[] lines = report.Split('\n');
            int blank = Array.FindIndex(lines, line => line.Trim().Length == 0);
            if (blank < 0 || blank + 1 >= lines.Length)
                return report;
            string headline = lines[blank + 1].Trim();
            for (int index = blank + 2; index < lines.Length; index++)
            {
                string line = lines[index];
                int at = line.LastIndexOf(" in ", StringComparison.Ordinal);
                string file = at < 0 ? "" : line.Substring(at + 4).Trim();
                if (file.Length > 0 && !file.StartsWith("<", StringComparison.Ordinal) &&
                    !file.StartsWith("csharp/Pelko/", StringComparison.Ordinal))
                {
                    headline += " (" + file + ")";
                    break;
                }
            }
            return headline + "\n" + report;
        }

        // The file and line of the innermost frame in the game's own code:
        // for a failed check, the check's line in the test.
        static string GameSite(Exception failure)
        {
            Assembly api = typeof(TestRunner).Assembly;
            StackFrame[] frames = new StackTrace(failure, true).GetFrames();
            if (frames == null)
                return null;
            foreach (StackFrame frame in frames)
            {
                MethodBase method = frame.GetMethod();
                if (method == null || method.DeclaringType == null || method.DeclaringType.Assembly == api)
                    continue;
                string file = frame.GetFileName();
                if (!string.IsNullOrEmpty(file) && frame.GetFileLineNumber() > 0)
                    return file + ":" + frame.GetFileLineNumber();
            }
            return null;
        }
    }
}
