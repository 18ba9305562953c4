// Prints the file of every assembly that the assemblies named on the command
// line reference, directly or through one another, one path a line, as the
// installed runtime resolves them. The named assemblies themselves are not
// printed. Nothing is run: the assemblies are loaded for reflection only.
//
//   mono AssemblyClosure.exe Game.dll Pelko.dll
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;

static class AssemblyClosure
{
    static int Main(string[] files)
    {
        var byName = new Dictionary<string, Assembly>(StringComparer.OrdinalIgnoreCase);
        var given = new HashSet<string>(StringComparer.OrdinalIgnoreCase);
        var pending = new Queue<Assembly>();
        foreach (string file in files)
        {
            Assembly assembly = Assembly.ReflectionOnlyLoadFrom(Path.GetFullPath(file));
            given.Add(assembly.GetName().Name);
            byName[assembly.GetName().Name] = assembly;
            pending.Enqueue(assembly);
        }
        while (pending.Count > 0)
        {
            foreach (AssemblyName reference in pending.Dequeue().GetReferencedAssemblies())
            {
                if (byName.ContainsKey(reference.Name))
                    continue;
                Assembly found;
                try
                {
                    found = Assembly.ReflectionOnlyLoad(reference.FullName);
                }
                catch (Exception failure)
                {
                    Console.Error.WriteLine("package: can't find the assembly '{0}': {1}", reference.FullName, failure.Message);
                    return 1;
                }
                byName[reference.Name] = found;
                pending.Enqueue(found);
            }
        }
        var paths = new List<string>();
        foreach (KeyValuePair<string, Assembly> entry in byName)
            if (!given.Contains(entry.Key))
                paths.Add(entry.Value.Location);
        paths.Sort(StringComparer.Ordinal);
        foreach (string path in paths)
            Console.WriteLine(path);
        return 0;
    }
}
