/*
 * Tests the file-node model and the free functions over it. These cover path normalisation, the
 * inside-rule, extensions and package names, folder totals and child order, equality and hashing,
 * and lookups by id. They also cover the edits removingIDs, replacingSubtree and
 * rebuiltWithChildren, which return new trees. The file and folder helpers name each node after
 * its last path component. TreeOperations holds a small tree that the edit tests compare against
 * by pointer to see which nodes were rebuilt and which were shared.
 */
#include "FileNode.h"

#include <gtest/gtest.h>

#include <thread>

namespace quillmore {
namespace {

FileNodePtr file(const std::string& id, int64_t size)
{
    // For example, "/r/sub/x" gives the name "x".
    return FileNode::makeFile(id, id.substr(id.rfind('/') + 1), size);
}

FileNodePtr folder(const std::string& id, std::vector<FileNodePtr> children, bool denied = false)
{
    // "/" has no last component, so the root gets a display name of its own. denied marks the
    // folder as unreadable.
    const std::string name = id == "/" ? "Computer" : id.substr(id.rfind('/') + 1);
    return FileNode::makeDirectory(id, name, std::move(children), denied);
}

// Ids in the folder's stored child order, used to check the sort.
std::vector<std::string> childIDs(const FileNode& node)
{
    std::vector<std::string> ids;
    for (const FileNodePtr& child : node.children())
        ids.push_back(child->id());
    return ids;
}

TEST(PathRules, NormalizedPathAndLyingInside)
{
    // Trailing slashes are dropped, but a lone "/" stays.
    EXPECT_EQ(normalizedPath("/"), "/");
    EXPECT_EQ(normalizedPath("//"), "/");
    EXPECT_EQ(normalizedPath("/Users/me//"), "/Users/me");
    EXPECT_EQ(normalizedPath("/Users/me"), "/Users/me");

    struct Case
    {
        const char* path;
        const char* ancestor;
        bool inside;
    };
    // The rule is strict and works by components: a path is not inside itself, "/ab" is not inside
    // "/a", and case matters.
    for (const Case& c : std::vector<Case>{{"/a/b", "/a", true},
                                           {"/a", "/a", false},
                                           {"/ab", "/a", false},
                                           {"/a", "/", true},
                                           {"/", "/", false},
                                           {"/a/b/c", "/a/b", true},
                                           {"/A/b", "/a", false}}) {
        EXPECT_EQ(liesInside(c.path, c.ancestor), c.inside) << c.path << " in " << c.ancestor;
        // The node form of the rule agrees with the string form, files and folders alike.
        EXPECT_EQ(file(c.path, 1)->liesInside(c.ancestor), c.inside) << c.path;
        EXPECT_EQ(folder(c.path, {})->liesInside(c.ancestor), c.inside) << c.path;
        EXPECT_EQ(folder(c.ancestor, {})->enclosesID(c.path), c.inside) << c.path;
    }
}

TEST(PathRules, ExtensionsAndPackages)
{
    // The lowercased text after the last dot. A name that is only a leading dot, or one that ends
    // in a dot, has none.
    EXPECT_EQ(lowercasedExtension("Tools.APP"), "app");
    EXPECT_EQ(lowercasedExtension(".app"), "");
    EXPECT_EQ(lowercasedExtension("notes.tar.gz"), "gz");
    EXPECT_EQ(lowercasedExtension("name."), "");
    EXPECT_EQ(lowercasedExtension("README"), "");

    EXPECT_TRUE(isPackageName("Photos Library.photoslibrary"));
    EXPECT_TRUE(isPackageName("Tools.APP"));
    EXPECT_FALSE(isPackageName("notes.txt"));
    EXPECT_TRUE(folder("/x/Photos Library.photoslibrary", {})->isPackage());
    // Files are never packages.
    EXPECT_FALSE(file("/x/Setup.app", 10)->isPackage());
}

TEST(FileNodeModel, FoldersKeepTotalsOrderAndIdentity)
{
    const FileNodePtr a = file("/r/a", 100);
    const FileNodePtr b = file("/r/b", 300);
    const FileNodePtr c = file("/r/c", 100);
    const FileNodePtr sub = folder("/r/sub", {file("/r/sub/x", 100), file("/r/sub/y", 50)});
    const FileNodePtr root = folder("/r", {a, b, c, sub});

    // 100 + 300 + 100 + 150 (sub's 100 + 50) = 650.
    EXPECT_EQ(root->size(), 650);
    // The four children plus sub's two files make 6; a file counts 0.
    EXPECT_EQ(root->itemCount(), 6);
    EXPECT_EQ(sub->itemCount(), 2);
    EXPECT_EQ(a->itemCount(), 0);
    // Size descending, stable among equal sizes (a and c keep their gathering order).
    EXPECT_EQ(childIDs(*root), (std::vector<std::string>{"/r/b", "/r/sub", "/r/a", "/r/c"}));
    // The same pointer: a folder keeps the child objects it was given and only reorders them.
    EXPECT_EQ(root->children()[2], a);
    EXPECT_EQ(root->name(), "r");
    EXPECT_TRUE(root->isDirectory());
    EXPECT_FALSE(a->isDirectory());

    // A file made on its own keeps exactly the id and name it was given.
    const FileNodePtr odd = FileNode::makeFile("/r/one", "Another Name", 5);
    EXPECT_EQ(odd->id(), "/r/one");
    EXPECT_EQ(odd->name(), "Another Name");
}

TEST(FileNodeModel, EqualityAndHashFollowIdentityFields)
{
    const FileNodePtr one = folder("/r", {file("/r/a", 10)});
    const FileNodePtr same = folder("/r", {file("/r/b", 10)});
    const FileNodePtr bigger = folder("/r", {file("/r/a", 11)});
    const FileNodePtr denied = folder("/r", {}, true);
    // Size and the denied flag take part in equality and hashing; the children's ids do not.
    EXPECT_TRUE(*one == *same); // children themselves are not compared
    EXPECT_FALSE(*one == *bigger);
    EXPECT_FALSE(*one == *denied);
    EXPECT_FALSE(one == same); // but they are different objects
    EXPECT_EQ(std::hash<FileNode>{}(*one), std::hash<FileNode>{}(*same));
    // A file made by the scanner's shared-path layout and one made on its own hash alike.
    const FileNodePtr inside = one->children()[0];
    EXPECT_EQ(std::hash<FileNode>{}(*inside), std::hash<FileNode>{}(*file("/r/a", 10)));
    EXPECT_TRUE(*inside == *file("/r/a", 10));
}

// Built leaves first, because a folder takes its children when it is made and its totals follow
// from them.
class TreeOperations : public testing::Test
{
protected:
    // /r ── d1 ── d2 ── f (100), g (40)
    //    │      └─ h (500)
    //    └─ top (10)
    FileNodePtr f = file("/r/d1/d2/f", 100);
    FileNodePtr g = file("/r/d1/d2/g", 40);
    FileNodePtr h = file("/r/d1/h", 500);
    FileNodePtr top = file("/r/top", 10);
    FileNodePtr d2 = folder("/r/d1/d2", {f, g});
    FileNodePtr d1 = folder("/r/d1", {d2, h});
    FileNodePtr root = folder("/r", {d1, top});
};

TEST_F(TreeOperations, LookupsWalkByIdentifier)
{
    // The path lists the nodes below root down to the target, so the root's own path is empty.
    EXPECT_EQ(pathTo(root, "/r")->size(), 0u);
    EXPECT_EQ(findNode(root, "/r"), root);
    EXPECT_EQ(*pathTo(root, "/r/d1/d2/g"), (std::vector<FileNodePtr>{d1, d2, g}));
    EXPECT_EQ(findNode(root, "/r/d1/d2/g"), g);
    EXPECT_FALSE(findNode(root, "/elsewhere"));
    EXPECT_FALSE(findNode(root, "/r/d1/missing"));
    // A file has no children, so an id below it is not found.
    EXPECT_FALSE(pathTo(root, "/r/d1/d2/g/deeper"));
    // childContaining returns the direct child on the way to an id.
    EXPECT_EQ(childContaining(*root, "/r/d1/d2/f"), d1.get());
    EXPECT_EQ(childContaining(*root, "/r/d"), nullptr); // a prefix of a name is not inside it
    EXPECT_TRUE(contains(*d1, *f));
    // contains counts a node as containing itself, unlike liesInside.
    EXPECT_TRUE(contains(*d1, *d1));
    EXPECT_FALSE(contains(*d2, *h));
    EXPECT_TRUE(nonEmptyChildren(*d2).has_value());
    EXPECT_FALSE(nonEmptyChildren(*f).has_value());
    // An empty folder gives no value, like a file.
    EXPECT_FALSE(nonEmptyChildren(*folder("/r/empty", {})).has_value());
}

TEST_F(TreeOperations, RemovingRebuildsOnlyThePath)
{
    // Removing f changes the totals of d2, d1 and root, so those three are rebuilt and the
    // untouched nodes are reused.
    const FileNodePtr pruned = removingIDs(root, {"/r/d1/d2/f"});
    ASSERT_TRUE(pruned);
    EXPECT_NE(pruned, root);
    // 650 - 100 = 550.
    EXPECT_EQ(pruned->size(), root->size() - 100);
    EXPECT_EQ(pruned->itemCount(), root->itemCount() - 1);
    const FileNodePtr newD1 = findNode(pruned, "/r/d1");
    const FileNodePtr newD2 = findNode(pruned, "/r/d1/d2");
    EXPECT_NE(newD1, d1);
    EXPECT_NE(newD2, d2);
    EXPECT_EQ(newD2->size(), 40);
    EXPECT_EQ(findNode(pruned, "/r/d1/d2/g"), g); // siblings keep their objects
    EXPECT_EQ(findNode(pruned, "/r/d1/h"), h);
    EXPECT_EQ(findNode(pruned, "/r/top"), top);
    // d1 re-sorted: h (500) now before d2 (40) as before; d2 shrank but stays second.
    EXPECT_EQ(childIDs(*newD1), (std::vector<std::string>{"/r/d1/h", "/r/d1/d2"}));

    // Removing the big file re-sorts d1's children.
    const FileNodePtr withoutH = removingIDs(root, {"/r/d1/h"});
    EXPECT_EQ(childIDs(*withoutH), (std::vector<std::string>{"/r/d1", "/r/top"}));
    EXPECT_EQ(findNode(withoutH, "/r/d1/d2"), d2);

    // Outside the tree: the same object. Inside but naming nothing: rebuilt, same totals.
    EXPECT_EQ(removingIDs(root, {"/other/x"}), root);
    const FileNodePtr same = removingIDs(root, {"/r/d1/nothing"});
    EXPECT_NE(same, root);
    EXPECT_EQ(same->size(), root->size());
    EXPECT_EQ(same->itemCount(), root->itemCount());
    EXPECT_EQ(findNode(same, "/r/d1/d2"), d2);
    EXPECT_EQ(findNode(same, "/r/top"), top);

    // Removing the root leaves nothing, so the result is null.
    EXPECT_FALSE(removingIDs(root, {"/r"}));
    // d2 (140) and top (10) go, leaving d1 with h: 500 bytes and 2 items.
    const FileNodePtr both = removingIDs(root, {"/r/d1/d2", "/r/top"});
    EXPECT_EQ(both->size(), 500);
    EXPECT_EQ(both->itemCount(), 2);
}

TEST_F(TreeOperations, ReplacingSubtreeGraftsAndShares)
{
    const FileNodePtr fresh = folder("/r/d1/d2", {file("/r/d1/d2/f", 1000)});
    // The node with fresh's id is swapped in, and each folder above it is rebuilt and re-sorted.
    const FileNodePtr grafted = replacingSubtree(root, fresh);
    EXPECT_EQ(findNode(grafted, "/r/d1/d2"), fresh);
    // 1000 + 500 + 10 = 1510.
    EXPECT_EQ(grafted->size(), 1000 + 500 + 10);
    EXPECT_EQ(findNode(grafted, "/r/d1/h"), h);
    EXPECT_EQ(findNode(grafted, "/r/top"), top);
    // d2 now outweighs h.
    EXPECT_EQ(childIDs(*findNode(grafted, "/r/d1")),
              (std::vector<std::string>{"/r/d1/d2", "/r/d1/h"}));

    const FileNodePtr wholeTree = folder("/r", {});
    // A replacement with the root's own id is returned as it is; one outside the tree leaves the
    // old root.
    EXPECT_EQ(replacingSubtree(root, wholeTree), wholeTree);
    EXPECT_EQ(replacingSubtree(root, folder("/elsewhere", {})), root);
    // Graft of an id no node has: the enclosing folders are rebuilt, nothing else changes.
    const FileNodePtr noTarget = replacingSubtree(root, folder("/r/d1/none", {}));
    EXPECT_NE(noTarget, root);
    EXPECT_EQ(noTarget->size(), root->size());
    EXPECT_EQ(findNode(noTarget, "/r/d1/d2"), d2);
    EXPECT_EQ(findNode(noTarget, "/r/top"), top);
}

TEST_F(TreeOperations, RebuiltWithChildrenKeepsTheTemplatesIdentityFields)
{
    const FileNodePtr package = FileNode::makeDirectory("/r/Tool.app", "Tool.app", {}, true);
    // The template supplies the id, name and denied flag; the totals and order come from the new
    // children, so b (9) sorts before a (7).
    const FileNodePtr rebuilt = rebuiltWithChildren(*package, {file("/r/Tool.app/a", 7), file("/r/Tool.app/b", 9)});
    EXPECT_EQ(rebuilt->id(), "/r/Tool.app");
    EXPECT_EQ(rebuilt->name(), "Tool.app");
    EXPECT_TRUE(rebuilt->isPackage());
    EXPECT_TRUE(rebuilt->isAccessDenied());
    EXPECT_EQ(rebuilt->size(), 16);
    EXPECT_EQ(rebuilt->itemCount(), 2);
    EXPECT_EQ(childIDs(*rebuilt), (std::vector<std::string>{"/r/Tool.app/b", "/r/Tool.app/a"}));
}

TEST(TreeOperationsUnderRoot, MergedDataVolumeFolderWinsOverItsPrefix)
{
    const FileNodePtr merged = folder("/System/Volumes/Data/private", {file("/System/Volumes/Data/private/x", 5)});
    const FileNodePtr system = folder("/System", {folder("/System/Volumes", {})});
    const FileNodePtr root = folder("/", {system, merged, file("/top", 1)});
    EXPECT_EQ(root->name(), "Computer");
    EXPECT_EQ(findNode(root, "/top")->name(), "top");
    // Both System and the merged folder sit under "/" and share the target's prefix; the path goes
    // through the merged folder.
    const auto path = pathTo(root, "/System/Volumes/Data/private/x");
    ASSERT_TRUE(path);
    // Two nodes: the merged folder, then x.
    ASSERT_EQ(path->size(), 2u);
    EXPECT_EQ((*path)[0], merged);
    EXPECT_EQ(findNode(root, "/System/Volumes"), system->children()[0]);
    const FileNodePtr pruned = removingIDs(root, {"/System/Volumes/Data/private/x"});
    // Only /top's single byte is left.
    EXPECT_EQ(pruned->size(), 1);
    // "/System" encloses the removed id too, so it is rebuilt, with the same totals.
    EXPECT_TRUE(*findNode(pruned, "/System") == *system);
}

TEST(FileNodeModel, ReferenceCountsAreSafeAcrossThreads)
{
    // Many threads copying and dropping references to the same nodes; the sanitizer builds
    // report any race or premature release.
    const FileNodePtr root = folder("/r", {file("/r/a", 1), folder("/r/b", {file("/r/b/c", 2)})});
    std::vector<std::thread> threads;
    // 8 threads each run 20000 rounds of copying, indexing and lookups on the shared tree.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&root] {
            for (int i = 0; i < 20000; ++i) {
                FileNodePtr copy = root;
                // i % 2 alternates between the two children.
                FileNodePtr child = copy->children()[i % 2];
                FileNodePtr again = findNode(copy, "/r/b/c");
                ASSERT_EQ(again->size(), 2);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(root->size(), 3);
}

} // namespace
} // namespace quillmore
