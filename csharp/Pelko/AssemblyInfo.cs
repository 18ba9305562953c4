using System.Runtime.CompilerServices;

// The engine's plumbing (the update pass's entry InvokeUpdate, attaching a
// component by name with TryCreateComponent_internal, a game object's pool
// slot Index) is internal: a game sees the game API alone. The engine binds
// these members through the runtime's embedding API, which doesn't look at
// C# visibility. The test and benchmark assemblies below drive the same
// plumbing the engine does, so they may see it too; a game never does.
[assembly: InternalsVisibleTo("GameFixtures")]
[assembly: InternalsVisibleTo("InspectorFixtures")]
[assembly: InternalsVisibleTo("PelkoBench")]
[assembly: InternalsVisibleTo("PhysicsBench")]
