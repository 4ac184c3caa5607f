// The resource objects (fonts, logo) are linked into every program that
// links zrp2resources; this file only gives that object library a source.
namespace zrp2 { int resourcesAnchor = 0; }
